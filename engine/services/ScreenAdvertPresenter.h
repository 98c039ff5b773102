// ScreenAdvertPresenter: shows a house advert in the window — its picture over the whole screen,
// above every camera and canvas, and a close button in the top-right corner once the advert lets
// the viewer close it. While the advert is up, touches do not reach the game.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ScreenDrawer.h"
#include "engine/render/Texture.h"
#include "engine/services/AdvertPresenter.h"

namespace engine {

class ScreenAdvertPresenter : public AdvertPresenter, public ScreenDrawer {
 public:
  ~ScreenAdvertPresenter() override;

  bool Begin(AdvertShowing& advert) override;
  void Step(AdvertShowing& advert) override;
  void End(const AdvertShowing& advert, AdvertResult result) override;

  int ScreenDrawOrder() const override { return 1 << 30; }
  void DrawScreen(QuadRenderer& out, int screenWidth, int screenHeight) override;

  // The close button's place on a screen of this size, in pixels from the bottom-left.
  static Rect CloseButtonRect(int screenWidth, int screenHeight);

 private:
  Ref<Texture> _picture;
  Ref<Texture> _closeButton;
  bool _closeVisible = false;
  bool _open = false;
};

}  // namespace engine
