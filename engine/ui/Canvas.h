// Canvas: the root of an interface drawn over the world in screen space. Its rectangle is the
// screen measured in reference units: the reference resolution (content/project.json, or the
// canvas's own) is scaled to the screen, matching width and height half and half.
//
//   scale = 2 ^ lerp(log2(screen width / reference width), log2(screen height / reference height), match)
//
// Notes
// - While enabled it is a screen drawer (ScreenDrawer.h) ordered by its sortingOrder; it draws its
//   own object and the active objects below it, parents before children, siblings in order, so
//   later siblings cover earlier ones. Masks (RectMask) clip what lies below them.
// - Under a canvas, world space is screen pixels with the origin at the bottom-left, the space of
//   the touch list; the canvas object is placed at the screen's centre with the scale above.
// - Raycasts (the event system's) go front to back: canvases by sortingOrder, higher first, and
//   within a canvas the last-drawn raycast target under the point wins.
// - A canvas below another canvas is part of the outer one: it neither draws nor raycasts itself.
// - Fields: "sortingOrder" (0), "referenceResolution" ([0, 0]: the project's), "matchWidthOrHeight"
//   (0.5), "scaleWithScreenSize" (true; false keeps one unit per pixel).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/ScreenDrawer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Component, public ScreenDrawer {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // Its own reference resolution, else the project's.
  Vector2 ReferenceResolution() const;
  void SetReferenceResolution(Vector2 resolution);
  float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float match);
  bool ScaleWithScreenSize() const { return scaleWithScreenSize_; }
  void SetScaleWithScreenSize(bool on);

  // Screen pixels per reference unit on a screen of that size.
  float ScaleFor(int screenWidth, int screenHeight) const;
  // The scale of the last layout.
  float ScaleFactor() const { return scaleFactor_; }
  // Fits the canvas's rectangle to a screen of that size (drawing and raycasts do it themselves).
  void UpdateLayout(int screenWidth, int screenHeight);

  // Not below another canvas: it draws and raycasts on its own.
  bool IsRootCanvas() const;

  int ScreenDrawOrder() const override { return sortingOrder_; }
  void DrawScreen(QuadRenderer& out, int screenWidth, int screenHeight) override;

  // The frontmost raycast-target graphic of this canvas under the screen point, or nullptr.
  Graphic* Raycast(Vector2 screenPoint);
  // The enabled root canvases, front to back.
  static std::vector<Canvas*> FrontToBack();

  static void Describe(TypeDescription<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder_).Field("referenceResolution", &Canvas::referenceResolution_);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_).Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize_);
  }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // A changed setting takes effect at once (on the current screen size).
  void Relayout();
  // Visits the enabled graphics in drawing order, each with the clip rectangle of the masks above it.
  void Walk(const std::function<void(Graphic&, const std::optional<Rect>&)>& visit);

  int sortingOrder_ = 0;
  Vector2 referenceResolution_{0, 0};
  float matchWidthOrHeight_ = 0.5f;
  bool scaleWithScreenSize_ = true;
  float scaleFactor_ = 1.0f;
  bool registered_ = false;
};

}  // namespace engine
