// Camera: an orthographic view of the world, drawn each frame into the window or into a render
// texture, with the conversions between screen pixels, viewport fractions and world points.
//
//   Camera* cam = Camera::Main();
//   Vector3 world = cam->ScreenToWorldPoint({touch.x, touch.y, 0});   // pixels, origin bottom-left
//   cam->SetTargetTexture(texture); cam->Render(); cam->SetTargetTexture(nullptr);  // one frame now
//
// Scene-file fields: "orthographicSize" (half the view's height in world units; 5), "aspect"
// (width / height; 0 = from its viewport in pixels), "depth" (lower draws first; 0), "cullingMask"
// (render layers it sees; -1 or a list of names), "rect" (normalized viewport [x, y, w, h]),
// "backgroundColor", "clearBackground" (fill its viewport with the background colour first;
// true), "nearClipPlane" (0.3), "farClipPlane" (1000), "main" (false), "afterInterface" (false).
//
// Notes
// - The camera looks along +z from its object's position, rotated with it (scale is ignored): a
//   camera at z = -10 sees objects at z = 0. It draws what lies between the clip planes.
// - Main(): the first enabled camera on an active object whose "main" flag is set (creation
//   order); nullptr when none. The flag, not the object's name, marks the main camera, so
//   renaming an object never loses it.
// - Screen points are pixels of the camera's target (the window's drawable area, Screen, or its
//   render texture) with the origin at the bottom-left; viewport points are 0..1 across the
//   camera's own viewport rectangle. The z of a screen or viewport point is the distance in front
//   of the camera, so ScreenToWorldPoint({x, y, 10}) of a camera at z = -10 lands on z = 0.
// - Cameras with a target texture render before the cameras of the window, so that the window's
//   cameras can show what was drawn into a texture in the same frame. Cameras marked
//   "afterInterface" render after the screen-space canvases (screen drawers): loading screens
//   that must cover everything. A canvas may name a camera that draws it in its own pass, among
//   its renderers (Canvas.h); the frame's order is RenderSystem::PassesInDrawingOrder.
// - A clone draws into the same target texture as its original.
// - Render() draws this camera once, now, into its target, whether or not it is enabled; it needs
//   the engine's render system (RenderSystem) and logs a warning once without one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/render/RenderLayerMask.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // The main camera (see the banner), or nullptr.
  static Camera* Main();
  // Every enabled camera on an active object, in creation order.
  static std::vector<Camera*> AllCameras();

  float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size; }
  // Width / height of the view: the value set, else the viewport's pixel proportions.
  float Aspect() const;
  void SetAspect(float aspect) { _aspect = aspect; }
  // Back to following the viewport's proportions.
  void ResetAspect() { _aspect = 0; }
  float Depth() const { return _depth; }
  void SetDepth(float depth) { _depth = depth; }
  int CullingMask() const { return _cullingMask.bits; }
  void SetCullingMask(int mask) { _cullingMask.bits = mask; }
  // True when the camera draws objects of render layer `layer`.
  bool SeesLayer(int layer) const { return _cullingMask.Contains(layer); }
  // Normalized viewport rectangle (0..1 of the target; x, y from the bottom-left).
  Rect ViewportRect() const { return _rect; }
  void SetViewportRect(Rect rect) { _rect = rect; }
  Color BackgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(Color color) { _backgroundColor = color; }
  bool ClearsBackground() const { return _clearBackground; }
  void SetClearsBackground(bool clear) { _clearBackground = clear; }
  RenderTexture* TargetTexture() const { return _targetTexture.Get(); }
  void SetTargetTexture(RenderTexture* texture) { _targetTexture = texture; }
  float NearClipPlane() const { return _nearClip; }
  void SetNearClipPlane(float d) { _nearClip = d; }
  float FarClipPlane() const { return _farClip; }
  void SetFarClipPlane(float d) { _farClip = d; }
  bool IsMain() const { return _main; }
  void SetMain(bool main) { _main = main; }
  bool AfterInterface() const { return _afterInterface; }
  void SetAfterInterface(bool after) { _afterInterface = after; }

  // The viewport in pixels of the target (origin bottom-left).
  Rect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;
  // The size of what it draws into: its target texture, else the screen.
  Vector2 TargetSize() const;

  // Position and rotation of the camera (no scale).
  Matrix4x4 CameraToWorldMatrix() const;
  Matrix4x4 WorldToCameraMatrix() const { return CameraToWorldMatrix().Inverse(); }
  Matrix4x4 ViewProjection() const;
  // The world rectangle it shows (for an unrotated camera).
  Rect WorldRect() const;

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // Renders this camera once, now, into its target.
  void Render();

  // Creation order among cameras (ties of depth are drawn in it).
  uint64_t CreationIndex() const { return _creationIndex; }

  static void Describe(TypeDescription<Camera>& t) {
    t.Field("orthographicSize", &Camera::_orthographicSize);
    t.Field("aspect", &Camera::_aspect);
    t.Field("depth", &Camera::_depth);
    t.Field("cullingMask", &Camera::_cullingMask);
    t.Field("rect", &Camera::_rect);
    t.Field("backgroundColor", &Camera::_backgroundColor);
    t.Field("clearBackground", &Camera::_clearBackground);
    t.Field("nearClipPlane", &Camera::_nearClip);
    t.Field("farClipPlane", &Camera::_farClip);
    t.Field("main", &Camera::_main);
    t.Field("afterInterface", &Camera::_afterInterface);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // A clone draws into the same target texture.
  void CopyRuntimeStateFrom(const Component& original, CloneContext& ctx) override;

 private:
  float _orthographicSize = 5;
  float _aspect = 0;
  float _depth = 0;
  RenderLayerMask _cullingMask;
  Rect _rect{0, 0, 1, 1};
  Color _backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool _clearBackground = true;
  Ref<RenderTexture> _targetTexture;
  float _nearClip = 0.3f;
  float _farClip = 1000;
  bool _main = false;
  bool _afterInterface = false;
  uint64_t _creationIndex;
};

}  // namespace engine
