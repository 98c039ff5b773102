// ScreenDrawer: something drawn apart from the world's renderers — an interface canvas, the
// debug overlay, an advert. By default it is drawn in the interface pass: over the window's
// cameras, below the cameras marked "afterInterface", in its order (low first), with a
// pixel-space projection (origin bottom-left). A drawer that names a camera (DrawingCamera) is
// drawn in that camera's pass instead, among its renderers by sorting layer and order, with the
// camera's projection; while that camera does not render it is not drawn at all.
#pragma once

#include <vector>

namespace engine {

class Camera;
class QuadRenderer;

class ScreenDrawer {
 public:
  virtual ~ScreenDrawer() = default;
  // Lower orders are drawn first (further back); in a camera's pass it is the order in layer.
  virtual int ScreenDrawOrder() const { return 0; }
  virtual void DrawScreen(QuadRenderer& out, int screenWidth, int screenHeight) = 0;

  // The camera whose pass draws it, or nullptr for the interface pass.
  virtual Camera* DrawingCamera() const { return nullptr; }
  // Its sorting layer in that camera's pass (as a renderer's).
  virtual int SortingLayerID() const { return 0; }
  // Draws in the pass of DrawingCamera(), whose view projection is set.
  virtual void DrawInCamera(QuadRenderer& /*out*/, const Camera& /*camera*/) {}

  static void Register(ScreenDrawer* drawer);
  static void Unregister(ScreenDrawer* drawer);
  // The registered drawers in drawing order (by ScreenDrawOrder, then registration).
  static std::vector<ScreenDrawer*> Drawers();
};

}  // namespace engine
