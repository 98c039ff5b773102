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

  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  // Width / height of the view: the value set, else the viewport's pixel proportions.
  float Aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  // Back to following the viewport's proportions.
  void ResetAspect() { aspect_ = 0; }
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  int CullingMask() const { return cullingMask_.bits; }
  void SetCullingMask(int mask) { cullingMask_.bits = mask; }
  // True when the camera draws objects of render layer `layer`.
  bool SeesLayer(int layer) const { return cullingMask_.Contains(layer); }
  // Normalized viewport rectangle (0..1 of the target; x, y from the bottom-left).
  Rect ViewportRect() const { return rect_; }
  void SetViewportRect(Rect rect) { rect_ = rect; }
  Color BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }
  bool ClearsBackground() const { return clearBackground_; }
  void SetClearsBackground(bool clear) { clearBackground_ = clear; }
  RenderTexture* TargetTexture() const { return targetTexture_.Get(); }
  void SetTargetTexture(RenderTexture* texture) { targetTexture_ = texture; }
  float NearClipPlane() const { return nearClip_; }
  void SetNearClipPlane(float d) { nearClip_ = d; }
  float FarClipPlane() const { return farClip_; }
  void SetFarClipPlane(float d) { farClip_ = d; }
  bool IsMain() const { return main_; }
  void SetMain(bool main) { main_ = main; }
  bool AfterInterface() const { return afterInterface_; }
  void SetAfterInterface(bool after) { afterInterface_ = after; }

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
  uint64_t CreationIndex() const { return creationIndex_; }

  static void Describe(TypeDescription<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize_);
    t.Field("aspect", &Camera::aspect_);
    t.Field("depth", &Camera::depth_);
    t.Field("cullingMask", &Camera::cullingMask_);
    t.Field("rect", &Camera::rect_);
    t.Field("backgroundColor", &Camera::backgroundColor_);
    t.Field("clearBackground", &Camera::clearBackground_);
    t.Field("nearClipPlane", &Camera::nearClip_);
    t.Field("farClipPlane", &Camera::farClip_);
    t.Field("main", &Camera::main_);
    t.Field("afterInterface", &Camera::afterInterface_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 5;
  float aspect_ = 0;
  float depth_ = 0;
  RenderLayerMask cullingMask_;
  Rect rect_{0, 0, 1, 1};
  Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
  bool clearBackground_ = true;
  Ref<RenderTexture> targetTexture_;
  float nearClip_ = 0.3f;
  float farClip_ = 1000;
  bool main_ = false;
  bool afterInterface_ = false;
  uint64_t creationIndex_;
};

}  // namespace engine
