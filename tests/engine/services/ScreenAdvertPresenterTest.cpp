#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/ScreenDrawer.h"
#include "engine/services/ScreenAdvertPresenter.h"

using namespace engine;

namespace {

class ScreenAdvert : public ::testing::Test {
 protected:
  ScreenAdvert() {
    Input::Reset();
    InputSystem::Install();
  }
  ~ScreenAdvert() override { Input::Reset(); }
  void TapCloseButton() {
    Rect r = ScreenAdvertPresenter::CloseButtonRect(Screen::Width(), Screen::Height());
    // Press and release go into separate frames, so the engine sees a whole tap.
    Input::Queue({0, r.center(), FingerAction::Down});
    engine.RunFrame(0.02);
    Input::Queue({0, r.center(), FingerAction::Up});
    engine.RunFrame(0.02);
  }
  Engine engine;
  ScreenAdvertPresenter presenter;
};

TEST_F(ScreenAdvert, CoversTheScreenBlocksTouchesAndClosesByItsButton) {
  AdvertShowing advert("defaultZone", "Adverts/HouseAdvert", 5.0, 3.0);
  ASSERT_TRUE(presenter.Begin(advert));
  auto drawers = ScreenDrawer::Drawers();
  EXPECT_EQ(drawers.back(), &presenter) << "drawn above everything";
  EXPECT_TRUE(Input::Blocked());

  TapCloseButton();
  presenter.Step(advert);
  EXPECT_EQ(Input::TouchCount(), 0) << "the game sees no touch";
  EXPECT_FALSE(advert.Closed()) << "no button before its delay";

  // 3.5 is past the button's delay of 3.0 but short of the advert's 5.0, so closing now counts as
  // skipped.
  advert.Advance(3.5);
  TapCloseButton();
  presenter.Step(advert);
  ASSERT_TRUE(advert.Closed());
  EXPECT_EQ(*advert.Result(), AdvertResult::Skipped);
  presenter.End(advert, *advert.Result());
  EXPECT_FALSE(Input::Blocked());
}

TEST_F(ScreenAdvert, FinishesWhenWatchedAndFailsWithoutItsPicture) {
  AdvertShowing advert("defaultZone", "Adverts/HouseAdvert", 5.0, 3.0);
  ASSERT_TRUE(presenter.Begin(advert));
  // Exactly the full length is enough to finish, without a tap.
  advert.Advance(5.0);
  presenter.Step(advert);
  EXPECT_EQ(*advert.Result(), AdvertResult::Finished);
  presenter.End(advert, AdvertResult::Finished);

  AdvertShowing missing("defaultZone", "Adverts/NoSuchPicture", 5.0, 3.0);
  EXPECT_FALSE(presenter.Begin(missing));
  // A Begin that fails must not leave the game's input blocked.
  EXPECT_FALSE(Input::Blocked());
}

}  // namespace

// A 16:9 picture on other screens: the middle part, never stretched.
TEST(ScreenAdvertCover, ThePictureCoversEveryScreenShapeUnstretched) {
  struct Case {
    int w, h;
    engine::Rect uv;
  };
  for (const Case& c : {Case{1280, 720, {0, 0, 1, 1}}, Case{800, 1280, {0.32421875f, 0, 0.3515625f, 1}},
                        Case{1024, 768, {0.125f, 0, 0.75f, 1}}, Case{2560, 720, {0, 0.25f, 1, 0.5f}}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const engine::Rect uv = engine::ScreenAdvertPresenter::CoverUv(1280, 720, c.w, c.h);
    EXPECT_NEAR(uv.x, c.uv.x, 1e-5);
    EXPECT_NEAR(uv.y, c.uv.y, 1e-5);
    EXPECT_NEAR(uv.width, c.uv.width, 1e-5);
    EXPECT_NEAR(uv.height, c.uv.height, 1e-5);
    // The shown part has the screen's shape.
    EXPECT_NEAR(uv.width * 1280 / (uv.height * 720), static_cast<float>(c.w) / c.h, 1e-3);
  }
}
