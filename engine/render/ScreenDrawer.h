// ScreenDrawer: something drawn over the world after every camera has rendered — an interface
// canvas in screen space, the debug overlay. The render system draws the registered drawers in
// their order (low first) with a pixel-space projection (origin bottom-left).
#pragma once

#include <vector>

namespace engine {

class QuadRenderer;

class ScreenDrawer {
 public:
  virtual ~ScreenDrawer() = default;
  // Lower orders are drawn first (further back).
  virtual int ScreenDrawOrder() const { return 0; }
  virtual void DrawScreen(QuadRenderer& out, int screenWidth, int screenHeight) = 0;

  static void Register(ScreenDrawer* drawer);
  static void Unregister(ScreenDrawer* drawer);
  // The registered drawers in drawing order.
  static std::vector<ScreenDrawer*> Drawers();
};

}  // namespace engine
