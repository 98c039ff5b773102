// Canvas: the root of an interface. Its rectangle is its screen (the window, or the viewport of
// the camera that draws it) measured in reference units: the reference resolution
// (content/project.json, or the canvas's own) is scaled to that screen, matching width and height
// half and half.
//
//   scale = 2 ^ lerp(log2(screen width / reference width), log2(screen height / reference height), match)
//
// Two ways to be drawn:
// - Screen space (no "camera"): drawn in the frame's interface pass, over the window's cameras and
//   below the cameras marked "afterInterface", ordered by sortingOrder. Its world is the screen in
//   pixels with the origin at the bottom-left (the space of the touch list); the canvas object is
//   placed at the screen's centre with the scale above.
// - Drawn by a camera ("camera": {"object": "UICamera"}): drawn in that camera's pass, among its
//   renderers by "sortingLayerName" and then sortingOrder (after renderers of the same layer and
//   order), whatever its culling mask. The canvas stands in that camera's world, facing it at
//   "planeDistance" in front of it and filling its view, so the camera's conversions
//   (WorldToScreenPoint, ScreenToWorldPoint) hold for every element below it; the camera's
//   viewport is its screen. While that camera does not render (disabled, inactive) the canvas is
//   neither drawn nor hit. A camera that is destroyed leaves the canvas in screen space.
//
// Notes
// - While enabled it is a screen drawer (ScreenDrawer.h); it draws its own object and the active
//   objects below it, parents before children, siblings in order, so later siblings cover earlier
//   ones. Masks (RectMask) clip what lies below them.
// - Raycasts (the event system's) go front to back in the frame's drawing order: the canvases of
//   the cameras over the interface, the screen canvases (higher sortingOrder first), then the
//   canvases of the window's cameras (higher depth first, then sorting layer and order); within a
//   canvas the last-drawn raycast target under the point wins. Screen points are converted into
//   the canvas's world first (ScreenToWorldPoint).
// - A canvas below another canvas is part of the outer one: it neither draws nor raycasts itself.
// - Drawing and raycasts walk a list of the tree's graphics and masks kept from the walk before,
//   made again only after something was made, destroyed, activated, enabled, re-parented or
//   moved among its siblings (Engine::StructureVersion); the masks' rectangles are taken anew
//   at each walk.
// - Fields: "sortingOrder" (0), "referenceResolution" ([0, 0]: the project's), "matchWidthOrHeight"
//   (0.5), "scaleWithScreenSize" (true; false keeps one unit per pixel), "camera" (none: screen
//   space), "planeDistance" (100), "sortingLayerName" ("Default"; counts in a camera's pass only).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenDrawer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RectMask;

class Canvas : public Component, public ScreenDrawer {
 public:
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  // Its own reference resolution, else the project's.
  Vector2 ReferenceResolution() const;
  void SetReferenceResolution(Vector2 resolution);
  float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match);
  bool ScaleWithScreenSize() const { return _scaleWithScreenSize; }
  void SetScaleWithScreenSize(bool on);

  // The camera that draws it, or nullptr in screen space.
  Camera* WorldCamera() const { return _camera.Get(); }
  void SetWorldCamera(Camera* camera);
  float PlaneDistance() const { return _planeDistance; }
  void SetPlaneDistance(float distance);
  int SortingLayerID() const override { return _sortingLayerID; }
  void SetSortingLayerID(int id) { _sortingLayerID = id; }
  std::string SortingLayerName() const;
  void SetSortingLayerName(std::string name);

  // Screen pixels per reference unit on a screen of that size.
  float ScaleFor(int screenWidth, int screenHeight) const;
  // The scale of the last layout.
  float ScaleFactor() const { return _scaleFactor; }
  // Fits the canvas to its screen now: its camera's view, else the screen (drawing, raycasts and
  // the conversions below do it themselves).
  void UpdateLayout();
  // Fits a screen-space canvas's rectangle to a screen of that size.
  void UpdateLayout(int screenWidth, int screenHeight);

  // Screen pixels (origin bottom-left) to the canvas's world and back; the identity in screen space.
  Vector3 ScreenToWorldPoint(Vector2 screen) const;
  Vector2 WorldToScreenPoint(Vector3 world) const;
  // Screen pixels per world unit of the canvas's world, upwards (1 in screen space).
  float PixelsPerUnit() const;

  // Not below another canvas: it draws and raycasts on its own.
  bool IsRootCanvas() const;
  // The root canvas that `element` belongs to, or nullptr.
  static Canvas* RootOf(const SceneObject& element);

  int ScreenDrawOrder() const override { return _sortingOrder; }
  void DrawScreen(QuadRenderer& out, int screenWidth, int screenHeight) override;
  Camera* DrawingCamera() const override { return _camera.Get(); }
  void DrawInCamera(QuadRenderer& out, const Camera& camera) override;

  // The frontmost raycast-target graphic of this canvas under the screen point, or nullptr.
  Graphic* Raycast(Vector2 screenPoint);
  // The root canvases that are drawn on the window, front to back.
  static std::vector<Canvas*> FrontToBack();
  // How many times the list of its graphics was made (see the notes).
  size_t GraphicListings() const { return _graphicListings; }

  static void Describe(TypeDescription<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::_sortingOrder).Field("referenceResolution", &Canvas::_referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::_matchWidthOrHeight).Field("scaleWithScreenSize", &Canvas::_scaleWithScreenSize);
    t.Field("camera", &Canvas::_camera).Field("planeDistance", &Canvas::_planeDistance);
    t.Property("sortingLayerName", &Canvas::SortingLayerName, &Canvas::SetSortingLayerName);
  }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  // Follows its camera or the screen each frame, so that the elements' world positions are right
  // for the frame's updates, with or without a render system.
  void OnUpdate() override;
  void OnDisable() override;

 private:
  // A changed setting takes effect at once.
  void Relayout();
  // Fits the canvas to the view of `camera`, facing it at the plane distance.
  void LayoutInCamera(const Camera& camera);
  // Sets the rectangle for a screen of that many pixels; returns false for an empty one.
  bool FitRect(int screenWidth, int screenHeight);
  // True while the camera that draws it renders (always in screen space).
  bool IsShown() const;
  struct ListedGraphic;
  // Visits the enabled graphics in drawing order, each with the clip rectangle of the masks above
  // it and its entry in _graphics: visit(Graphic&, const std::optional<Rect>&, const ListedGraphic&).
  template <class Visit>
  void Walk(const Visit& visit);
  // Lists the graphics and masks of the tree in the order Walk visits them.
  void ListGraphics();
  void DrawGraphics(QuadRenderer& out);

  int _sortingOrder = 0;
  Vector2 _referenceResolution{0, 0};
  float _matchWidthOrHeight = 0.5f;
  bool _scaleWithScreenSize = true;
  Ref<Camera> _camera;
  float _planeDistance = 100;
  int _sortingLayerID = 0;
  float _scaleFactor = 1.0f;
  bool _registered = false;

  // A mask of the tree and the mask above it (an index into _masks, -1: none); parents come first.
  struct ListedMask {
    RectMask* mask;
    int above;
  };
  // A graphic of the tree, the innermost mask over it (an index into _masks, -1: none) and its
  // object (an index into _objects).
  struct ListedGraphic {
    Graphic* graphic;
    int mask;
    int object;
  };
  // An object of the tree that holds graphics or has such objects below it, with its parent's
  // index in _objects (-1: the canvas's own object); parents come first.
  struct ListedObject {
    SceneObject* object;
    int parent;
  };
  std::vector<ListedMask> _masks;
  std::vector<ListedGraphic> _graphics;
  std::vector<ListedObject> _objects;
  std::vector<char> _objectsAmbient;  // of the drawing under way: per listed object, whether it moves ambiently
  std::vector<Rect> _maskRects;  // of the walk under way
  uint64_t _listedAt = 0;        // Engine::StructureVersion when listed
  bool _listedAny = false;
  size_t _graphicListings = 0;
};

}  // namespace engine
