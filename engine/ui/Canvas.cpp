#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

// Enabled root canvases in the order they were enabled.
std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

void WalkObject(SceneObject& object, std::optional<Rect> clip,
                const std::function<void(Graphic&, const std::optional<Rect>&)>& visit) {
  if (!object.IsAlive() || !object.ActiveSelf()) return;
  for (const auto& c : object.Components()) {
    if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
    if (auto* mask = dynamic_cast<RectMask*>(c.get())) {
      Rect r = mask->ScreenRect();
      clip = clip ? IntersectRects(*clip, r) : r;
    }
  }
  for (const auto& c : object.Components())
    if (c->IsAlive() && c->IsActiveAndEnabled())
      if (auto* g = dynamic_cast<Graphic*>(c.get())) visit(*g, clip);
  // A copy: a visit may not change the hierarchy, but a destroyed child must not break the walk.
  std::vector<Transform*> children = object.GetTransform().Children();
  for (Transform* child : children) WalkObject(child->Owner(), clip, visit);
}

}  // namespace

Vector2 Canvas::ReferenceResolution() const {
  if (referenceResolution_.x > 0 && referenceResolution_.y > 0) return referenceResolution_;
  return ProjectSettings::ReferenceResolution();
}

void Canvas::SetReferenceResolution(Vector2 resolution) {
  referenceResolution_ = resolution;
  Relayout();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  matchWidthOrHeight_ = match;
  Relayout();
}

void Canvas::SetScaleWithScreenSize(bool on) {
  scaleWithScreenSize_ = on;
  Relayout();
}

void Canvas::Relayout() {
  if (registered_) UpdateLayout(Screen::Width(), Screen::Height());
}

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
  Vector2 reference = ReferenceResolution();
  if (!scaleWithScreenSize_ || screenWidth <= 0 || screenHeight <= 0 || reference.x <= 0 || reference.y <= 0)
    return 1.0f;
  float logWidth = std::log2(screenWidth / reference.x);
  float logHeight = std::log2(screenHeight / reference.y);
  float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::UpdateLayout(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return;
  RectTransform& rt = RectTransform::Ensure(Owner());
  scaleFactor_ = ScaleFor(screenWidth, screenHeight);
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({0, 0});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta({screenWidth / scaleFactor_, screenHeight / scaleFactor_});
  Vector3 scale{scaleFactor_, scaleFactor_, 1};
  if (!(rt.LocalScale() == scale)) rt.SetLocalScale(scale);
  Vector3 centre{screenWidth / 2.0f, screenHeight / 2.0f, 0};
  if (!(rt.LocalPosition() == centre)) rt.SetLocalPosition(centre);
  if (!(rt.LocalRotation() == Quaternion::Identity())) rt.SetLocalRotation(Quaternion::Identity());
}

bool Canvas::IsRootCanvas() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (Canvas* outer = t->Owner().GetComponent<Canvas>(); outer && outer->Enabled()) return false;
  return true;
}

void Canvas::OnCreate() { RectTransform::Ensure(Owner()); }

void Canvas::OnEnable() {
  if (!IsRootCanvas()) return;
  UpdateLayout(Screen::Width(), Screen::Height());
  EnabledCanvases().push_back(this);
  ScreenDrawer::Register(this);
  registered_ = true;
}

void Canvas::OnDisable() {
  if (!registered_) return;
  std::erase(EnabledCanvases(), this);
  ScreenDrawer::Unregister(this);
  registered_ = false;
}

void Canvas::Walk(const std::function<void(Graphic&, const std::optional<Rect>&)>& visit) {
  WalkObject(Owner(), std::nullopt, visit);
}

void Canvas::DrawScreen(QuadRenderer& out, int screenWidth, int screenHeight) {
  if (!IsActiveAndEnabled()) return;
  UpdateLayout(screenWidth, screenHeight);
  UiDrawContext context(out);
  Walk([&](Graphic& g, const std::optional<Rect>& clip) {
    context.SetClip(clip);
    g.Draw(context);
  });
}

Graphic* Canvas::Raycast(Vector2 screenPoint) {
  if (!IsActiveAndEnabled()) return nullptr;
  UpdateLayout(Screen::Width(), Screen::Height());
  Graphic* hit = nullptr;
  Walk([&](Graphic& g, const std::optional<Rect>& clip) {
    if (clip && !(screenPoint.x >= clip->xMin() && screenPoint.x <= clip->xMax() && screenPoint.y >= clip->yMin() &&
                  screenPoint.y <= clip->yMax()))
      return;
    if (g.Raycast(screenPoint)) hit = &g;  // later in drawing order is in front
  });
  return hit;
}

std::vector<Canvas*> Canvas::FrontToBack() {
  // Drawn last is in front: higher sorting orders, and among equal ones the later enabled.
  std::vector<Canvas*> out(EnabledCanvases().rbegin(), EnabledCanvases().rend());
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder_ > b->sortingOrder_; });
  return out;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Canvas, "Canvas")
