#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/AmbientMotion.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

// Enabled root canvases in the order they were enabled.
std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

}  // namespace

Vector2 Canvas::ReferenceResolution() const {
  if (_referenceResolution.x > 0 && _referenceResolution.y > 0) return _referenceResolution;
  return ProjectSettings::ReferenceResolution();
}

void Canvas::SetReferenceResolution(Vector2 resolution) {
  _referenceResolution = resolution;
  Relayout();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  _matchWidthOrHeight = match;
  Relayout();
}

void Canvas::SetScaleWithScreenSize(bool on) {
  _scaleWithScreenSize = on;
  Relayout();
}

void Canvas::SetWorldCamera(Camera* camera) {
  _camera = camera;
  Relayout();
}

void Canvas::SetPlaneDistance(float distance) {
  _planeDistance = distance;
  Relayout();
}

std::string Canvas::SortingLayerName() const { return SortingLayer::IDToName(_sortingLayerID); }

void Canvas::SetSortingLayerName(std::string name) { _sortingLayerID = SortingLayer::NameToID(name); }

void Canvas::Relayout() {
  if (_registered) UpdateLayout();
}

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
  Vector2 reference = ReferenceResolution();
  if (!_scaleWithScreenSize || screenWidth <= 0 || screenHeight <= 0 || reference.x <= 0 || reference.y <= 0)
    return 1.0f;
  float logWidth = std::log2(screenWidth / reference.x);
  float logHeight = std::log2(screenHeight / reference.y);
  float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::UpdateLayout() {
  if (const Camera* camera = _camera.Get()) LayoutInCamera(*camera);
  else UpdateLayout(Screen::Width(), Screen::Height());
}

bool Canvas::FitRect(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return false;
  RectTransform& rt = RectTransform::Ensure(Owner());
  _scaleFactor = ScaleFor(screenWidth, screenHeight);
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({0, 0});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta({screenWidth / _scaleFactor, screenHeight / _scaleFactor});
  return true;
}

void Canvas::UpdateLayout(int screenWidth, int screenHeight) {
  if (!FitRect(screenWidth, screenHeight)) return;
  RectTransform& rt = *RectTransform::Of(Owner());
  Vector3 scale{_scaleFactor, _scaleFactor, 1};
  if (!(rt.LocalScale() == scale)) rt.SetLocalScale(scale);
  Vector3 centre{screenWidth / 2.0f, screenHeight / 2.0f, 0};
  if (!(rt.LocalPosition() == centre)) rt.SetLocalPosition(centre);
  if (!(rt.LocalRotation() == Quaternion::Identity())) rt.SetLocalRotation(Quaternion::Identity());
}

void Canvas::LayoutInCamera(const Camera& camera) {
  const Rect pixels = camera.PixelRect();
  if (camera.OrthographicSize() <= 0) return;  // shows nothing; keep the last layout
  if (!FitRect(static_cast<int>(std::lround(pixels.width)), static_cast<int>(std::lround(pixels.height)))) return;
  RectTransform& rt = *RectTransform::Of(Owner());
  // A reference unit is scaleFactor pixels of the camera's view; a pixel is this many world units.
  const float worldHeight = 2 * camera.OrthographicSize();
  const Vector3 worldScale{_scaleFactor * worldHeight * camera.Aspect() / pixels.width,
                           _scaleFactor * worldHeight / pixels.height, 1};
  const Vector3 parentScale = rt.Parent() ? rt.Parent()->LossyScale() : Vector3::One();
  Vector3 scale = rt.LocalScale();
  if (parentScale.x != 0) scale.x = worldScale.x / parentScale.x;
  if (parentScale.y != 0) scale.y = worldScale.y / parentScale.y;
  if (parentScale.z != 0) scale.z = worldScale.z / parentScale.z;
  if (!(rt.LocalScale() == scale)) rt.SetLocalScale(scale);
  const Quaternion rotation = camera.GetTransform().Rotation();
  if (!(rt.Rotation() == rotation)) rt.SetRotation(rotation);
  const Vector3 centre = camera.ViewportToWorldPoint({0.5f, 0.5f, _planeDistance});
  if (!(rt.Position() == centre)) rt.SetPosition(centre);
}

Vector3 Canvas::ScreenToWorldPoint(Vector2 screen) const {
  if (const Camera* camera = _camera.Get()) return camera->ScreenToWorldPoint({screen.x, screen.y, _planeDistance});
  return {screen.x, screen.y, 0};
}

Vector2 Canvas::WorldToScreenPoint(Vector3 world) const {
  if (const Camera* camera = _camera.Get()) {
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  return {world.x, world.y};
}

float Canvas::PixelsPerUnit() const {
  const Camera* camera = _camera.Get();
  if (!camera || camera->OrthographicSize() <= 0) return 1.0f;
  return camera->PixelRect().height / (2 * camera->OrthographicSize());
}

bool Canvas::IsShown() const {
  const Camera* camera = _camera.Get();
  return !camera || camera->IsActiveAndEnabled();
}

bool Canvas::IsRootCanvas() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (Canvas* outer = t->Owner().GetComponent<Canvas>(); outer && outer->Enabled()) return false;
  return true;
}

Canvas* Canvas::RootOf(const SceneObject& element) {
  Canvas* root = nullptr;
  for (const Transform* t = &element.GetTransform(); t; t = t->Parent())
    if (Canvas* c = t->Owner().GetComponent<Canvas>(); c && c->Enabled()) root = c;
  return root;
}

void Canvas::OnCreate() { RectTransform::Ensure(Owner()); }

void Canvas::OnEnable() {
  if (!IsRootCanvas()) return;
  UpdateLayout();
  EnabledCanvases().push_back(this);
  ScreenDrawer::Register(this);
  _registered = true;
}

void Canvas::OnUpdate() {
  if (_registered) UpdateLayout();
}

void Canvas::OnDisable() {
  if (!_registered) return;
  std::erase(EnabledCanvases(), this);
  ScreenDrawer::Unregister(this);
  _registered = false;
}

void Canvas::ListGraphics() {
  _masks.clear();
  _graphics.clear();
  _objects.clear();
  // Depth first, parents before children, siblings in order; an inactive object hides its tree.
  const auto list = [&](const auto& self, SceneObject& object, int mask, int parent) -> void {
    if (!object.IsAlive() || !object.ActiveSelf()) return;
    const int index = static_cast<int>(_objects.size());
    _objects.push_back({&object, parent});
    const size_t graphicsBefore = _graphics.size();
    for (const auto& c : object.Components()) {
      if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
      if (auto* m = dynamic_cast<RectMask*>(c.get())) {
        _masks.push_back({m, mask});
        mask = static_cast<int>(_masks.size()) - 1;
      }
    }
    for (const auto& c : object.Components())
      if (c->IsAlive() && c->IsActiveAndEnabled())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) _graphics.push_back({g, mask, index});
    for (Transform* child : object.GetTransform().Children()) self(self, child->Owner(), mask, index);
    // An object with no graphic at or below it is not needed to tell which graphics move.
    if (_graphics.size() == graphicsBefore && _objects.size() == static_cast<size_t>(index) + 1) _objects.pop_back();
  };
  list(list, Owner(), -1, -1);
  _listedAt = Engine::Current().StructureVersion();
  _listedAny = true;
  ++_graphicListings;
}

template <class Visit>
void Canvas::Walk(const Visit& visit) {
  if (!_listedAny || _listedAt != Engine::Current().StructureVersion()) ListGraphics();
  // Copies: a visit may not change the tree, but one that does must not break the walk (what it
  // destroyed stays in memory, dead, until the frame ends).
  const std::vector<ListedMask> masks = _masks;
  const std::vector<ListedGraphic> graphics = _graphics;
  _maskRects.resize(masks.size());
  for (size_t i = 0; i < masks.size(); ++i) {
    const Rect r = masks[i].mask->ScreenRect();
    _maskRects[i] = masks[i].above >= 0 ? IntersectRects(_maskRects[masks[i].above], r) : r;
  }
  const std::vector<Rect> clips = _maskRects;
  for (const ListedGraphic& listed : graphics) {
    Graphic& g = *listed.graphic;
    if (!g.IsAlive() || !g.IsActiveAndEnabled()) continue;
    visit(g, listed.mask >= 0 ? std::optional<Rect>(clips[listed.mask]) : std::nullopt, listed);
  }
}

void Canvas::DrawGraphics(QuadRenderer& out) {
  if (!_listedAny || _listedAt != Engine::Current().StructureVersion()) ListGraphics();
  // Whether each listed object moves ambiently, parents first, so that each graphic's answer
  // takes one look at its own object instead of a walk up the tree. Read every frame: whether a
  // component moves ambiently may change at any time (an animator changing state).
  _objectsAmbient.resize(_objects.size());
  for (size_t i = 0; i < _objects.size(); ++i) {
    const ListedObject& o = _objects[i];
    _objectsAmbient[i] = o.parent < 0 ? InAmbientMotion(*o.object)
                                      : _objectsAmbient[o.parent] || MovesAmbientlyItself(*o.object);
  }
  // Only this function writes the answers, so a visit that changes the tree leaves them as read.
  const std::vector<char>& ambient = _objectsAmbient;
  UiDrawContext context(out);
  // The walk visits the listing just made (it lists again only when it starts in another state).
  Walk([&](Graphic& g, const std::optional<Rect>& clip, const ListedGraphic& listed) {
    context.SetClip(clip);
    out.SetAmbient(ambient[listed.object] != 0);
    g.Draw(context);
  });
  out.SetAmbient(false);
}

void Canvas::DrawScreen(QuadRenderer& out, int screenWidth, int screenHeight) {
  if (!IsActiveAndEnabled() || _camera) return;
  UpdateLayout(screenWidth, screenHeight);
  DrawGraphics(out);
}

void Canvas::DrawInCamera(QuadRenderer& out, const Camera& camera) {
  if (!IsActiveAndEnabled() || _camera.Get() != &camera) return;
  LayoutInCamera(camera);
  DrawGraphics(out);
}

Graphic* Canvas::Raycast(Vector2 screenPoint) {
  if (!IsActiveAndEnabled() || !IsShown()) return nullptr;
  if (const Camera* camera = _camera.Get()) {
    // Only what the window shows can be touched.
    if (camera->TargetTexture() || !camera->PixelRect().Contains(screenPoint)) return nullptr;
  }
  UpdateLayout();
  const Vector3 world = ScreenToWorldPoint(screenPoint);
  const Vector2 point{world.x, world.y};
  Graphic* hit = nullptr;
  Walk([&](Graphic& g, const std::optional<Rect>& clip, const ListedGraphic&) {
    if (clip && !(point.x >= clip->xMin() && point.x <= clip->xMax() && point.y >= clip->yMin() && point.y <= clip->yMax()))
      return;
    if (g.Raycast(point)) hit = &g;  // later in drawing order is in front
  });
  return hit;
}

std::vector<Canvas*> Canvas::FrontToBack() {
  // Drawn last is in front: the later passes, and within one the higher sorting layers (in a
  // camera's pass) and orders, and among equal ones the later enabled.
  const std::vector<Canvas*> laterFirst(EnabledCanvases().rbegin(), EnabledCanvases().rend());
  const std::vector<Camera*> passes = RenderSystem::PassesInDrawingOrder();
  std::vector<Canvas*> out;
  for (auto pass = passes.rbegin(); pass != passes.rend(); ++pass) {
    if (*pass && (*pass)->TargetTexture()) continue;
    std::vector<Canvas*> mine;
    for (Canvas* c : laterFirst)
      if (c->_camera.Get() == *pass) mine.push_back(c);
    auto layer = [&](const Canvas* c) { return *pass ? SortingLayer::GetLayerValueFromID(c->_sortingLayerID) : 0; };
    std::stable_sort(mine.begin(), mine.end(), [&](Canvas* a, Canvas* b) {
      return layer(a) != layer(b) ? layer(a) > layer(b) : a->_sortingOrder > b->_sortingOrder;
    });
    out.insert(out.end(), mine.begin(), mine.end());
  }
  return out;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Canvas, "Canvas")
