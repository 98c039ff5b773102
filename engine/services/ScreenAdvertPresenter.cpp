#include "engine/services/ScreenAdvertPresenter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/QuadRenderer.h"

namespace engine {

ScreenAdvertPresenter::~ScreenAdvertPresenter() {
  if (_open) {
    ScreenDrawer::Unregister(this);
    Input::SetBlocked(false);
  }
}

// The side is 12% of the shorter screen edge, at least 48 pixels: 1080 x 1920 gives side 129.6,
// margin 38.88 and origin (911.52, 1751.52).
Rect ScreenAdvertPresenter::CloseButtonRect(int screenWidth, int screenHeight) {
  float side = std::max(48.0f, std::min(screenWidth, screenHeight) * 0.12f);
  float margin = side * 0.3f;
  return {screenWidth - margin - side, screenHeight - margin - side, side, side};
}

bool ScreenAdvertPresenter::Begin(AdvertShowing& advert) {
  _picture = Resources::Load<Texture>(advert.Picture());
  _closeButton = Resources::Load<Texture>("Adverts/Close");
  if (!_picture) {
    Log::Error("No picture \"" + advert.Picture() + "\" for the advert");
    return false;
  }
  _open = true;
  _closeVisible = false;
  ScreenDrawer::Register(this);
  Input::SetBlocked(true);
  return true;
}

void ScreenAdvertPresenter::Step(AdvertShowing& advert) {
  _closeVisible = advert.CloseButtonVisible();
  if (_closeVisible) {
    Rect button = CloseButtonRect(Screen::Width(), Screen::Height());
    for (const Touch& t : Input::UnblockedTouches())
      if (t.phase == TouchPhase::Ended && button.Contains(t.position)) advert.CloseByViewer();
  }
  if (advert.Watched()) advert.Close(AdvertResult::Finished);
}

void ScreenAdvertPresenter::End(const AdvertShowing&, AdvertResult) {
  if (!_open) return;
  _open = false;
  ScreenDrawer::Unregister(this);
  Input::SetBlocked(false);
}

void ScreenAdvertPresenter::DrawScreen(QuadRenderer& out, int screenWidth, int screenHeight) {
  if (!_open) return;
  Quad background = Quad::FromRect({0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
  background.texture = _picture.Get();
  out.Submit(background);
  if (_closeVisible && _closeButton) {
    Quad close = Quad::FromRect(CloseButtonRect(screenWidth, screenHeight));
    close.texture = _closeButton.Get();
    out.Submit(close);
  }
}

}  // namespace engine
