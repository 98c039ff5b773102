#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Projection.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Cameras between OnEnable and OnDisable.
std::vector<Camera*>& Live() {
  // A function-local static is built on first use, so it does not depend on the order in which
  // other static objects are constructed.
  static std::vector<Camera*> cameras;
  return cameras;
}

uint64_t NextCreationIndex() {
  static uint64_t next = 0;
  return next++;
}

}  // namespace

Camera::Camera() : _creationIndex(NextCreationIndex()) {}

// Erasing again costs nothing when OnDisable already ran, and otherwise keeps a dangling pointer
// out of the list.
Camera::~Camera() { std::erase(Live(), this); }

void Camera::OnEnable() {
  auto& live = Live();
  // A camera enabled twice must still be listed once, or AllCameras would return it twice.
  if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void Camera::OnDisable() { std::erase(Live(), this); }

void Camera::CopyRuntimeStateFrom(const Component& original, CloneContext& ctx) {
  _targetTexture = ctx.Map(static_cast<const Camera&>(original)._targetTexture.Get());
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out = Live();
  std::sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->_creationIndex < b->_creationIndex; });
  return out;
}

Camera* Camera::Main() {
  for (Camera* c : AllCameras())
    if (c->_main) return c;
  return nullptr;
}

Vector2 Camera::TargetSize() const {
  if (const RenderTexture* t = _targetTexture.Get())
    return {static_cast<float>(t->Width()), static_cast<float>(t->Height())};
  return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Rect Camera::PixelRect() const {
  const Vector2 size = TargetSize();
  const float x0 = Clamp01(_rect.x), y0 = Clamp01(_rect.y);
  const float x1 = Clamp01(_rect.xMax()), y1 = Clamp01(_rect.yMax());
  return {x0 * size.x, y0 * size.y, std::max(0.0f, x1 - x0) * size.x, std::max(0.0f, y1 - y0) * size.y};
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().width)); }
int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().height)); }

float Camera::Aspect() const {
  if (_aspect > 0) return _aspect;
  const Rect r = PixelRect();
  return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
  const Transform& t = GetTransform();
  return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One());
}

Matrix4x4 Camera::ViewProjection() const {
  return OrthographicViewProjection(CameraToWorldMatrix(), _orthographicSize, Aspect(), _nearClip, _farClip);
}

Rect Camera::WorldRect() const {
  const Vector3 p = GetTransform().Position();
  const float hh = _orthographicSize, hw = _orthographicSize * Aspect();
  return {p.x - hw, p.y - hh, 2 * hw, 2 * hh};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const float hh = _orthographicSize, hw = _orthographicSize * Aspect();
  const Vector3 local{(viewport.x * 2 - 1) * hw, (viewport.y * 2 - 1) * hh, viewport.z};
  return CameraToWorldMatrix().MultiplyPoint(local);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const float hh = _orthographicSize, hw = _orthographicSize * Aspect();
  const Vector3 local = WorldToCameraMatrix().MultiplyPoint(world);
  return {(local.x / hw + 1) / 2, (local.y / hh + 1) / 2, local.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect r = PixelRect();
  // An empty viewport has no fractions to give, so that coordinate becomes 0 instead of a division
  // by zero.
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect r = PixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

void Camera::Render() {
  if (RenderSystem* system = RenderSystem::Current()) {
    system->RenderCamera(*this);
    return;
  }
  // The flag is shared by all cameras, so the warning appears once per run, not once per camera.
  static bool said = false;
  if (!said) Log::Warning("Camera.Render: the engine has no render system; nothing is drawn");
  said = true;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Camera, "Camera")
