// The window's events as the game's input: the mouse as finger 0 with the origin at the
// bottom-left, touches as fingers from 1 with their ids reused, made-up mouse events of touches
// ignored, key presses joined with the text they type, and quitting.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/EventFeed.h"
#include "engine/core/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

class EventFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      _window = Window::CreateHiddenContext();  // 64 x 64
    } catch (const WindowError& e) {
      if (test::GlMayBeMissing()) GTEST_SKIP() << "no GL (PLUMWICK_NO_GL=1): " << e.what();
      FAIL() << "cannot open a window: " << e.what();
    }
    Input::Reset();
    InputSystem::Install();
    _feed = std::make_unique<app::EventFeed>(*_window);
  }
  void TearDown() override {
    Input::Reset();
    Application::ResetQuit();
  }

  // Coordinates are window pixels with y counted from the top, as SDL gives them. A `which` of
  // SDL_TOUCH_MOUSEID marks a mouse event that SDL made up from a touch.
  static SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  // Touch coordinates are fractions of the window, 0 to 1, with y again counted from the top.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Null when no such finger is reported. The tests look the touch up again after each frame
  // instead of keeping the pointer.
  const Touch* Find(int fingerId) const {
    for (const Touch& t : Input::Touches())
      if (t.fingerId == fingerId) return &t;
    return nullptr;
  }
  void Frame() { engine.RunFrame(0.02); }

  Engine engine;
  std::unique_ptr<Window> _window;
  std::unique_ptr<app::EventFeed> _feed;
};

TEST_F(EventFeedTest, TheMouseIsFingerZeroWhileItsLeftButtonIsDown) {
  _feed->Handle(Motion(5, 5));
  _feed->Handle(Button(SDL_MOUSEBUTTONDOWN, 3, 3, SDL_BUTTON_RIGHT));
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0) << "hovering and the right button are no touch";

  _feed->Handle(Button(SDL_MOUSEBUTTONDOWN, 10, 0));
  Frame();
  ASSERT_NE(Find(0), nullptr);
  EXPECT_EQ(Find(0)->phase, TouchPhase::Began);
  EXPECT_EQ(Find(0)->position, (Vector2{10, 63})) << "the top row, counted from the bottom";
  _feed->Handle(Motion(20, 63));
  Frame();
  EXPECT_EQ(Find(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(Find(0)->position, (Vector2{20, 0}));
  _feed->Handle(Button(SDL_MOUSEBUTTONUP, 21, 62));
  Frame();
  EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
  _feed->Handle(Motion(30, 30));
  Frame();
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0) << "moving after the release is no touch";
}

TEST_F(EventFeedTest, TouchesAreFingersFromOneAndTheirMadeUpMouseEventsAreIgnored) {
  _feed->Handle(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f));
  _feed->Handle(Button(SDL_MOUSEBUTTONDOWN, 32, 16, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  _feed->Handle(Finger(SDL_FINGERDOWN, 2002, 0.0f, 1.0f));
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2) << "no finger 0 from the touch's mouse twin";
  ASSERT_NE(Find(1), nullptr);
  ASSERT_NE(Find(2), nullptr);
  EXPECT_EQ(Find(1)->position, (Vector2{32, 48}));
  EXPECT_EQ(Find(2)->position, (Vector2{0, 0}));
  _feed->Handle(Finger(SDL_FINGERMOTION, 1001, 0.75f, 0.5f));
  _feed->Handle(Finger(SDL_FINGERUP, 1001, 0.75f, 0.5f));
  Frame();
  EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
  EXPECT_EQ(Find(1)->position, (Vector2{48, 32}));
  Frame();
  _feed->Handle(Finger(SDL_FINGERDOWN, 3003, 0.1f, 0.1f));
  _feed->Handle(Finger(SDL_FINGERMOTION, 4004, 0.1f, 0.1f));  // never went down: ignored
  Frame();
  EXPECT_EQ(Input::TouchCount(), 2);
  EXPECT_NE(Find(1), nullptr) << "the lifted finger's id is given to the next one";
  EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
}

TEST_F(EventFeedTest, KeysCarryTheTextTheyTypeAndQuitEndsTheGame) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.sym = SDLK_a;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "a", sizeof text.text.text);
  SDL_Event left{};
  left.type = SDL_KEYDOWN;
  left.key.keysym.sym = SDLK_LEFT;
  _feed->Handle(down);
  _feed->Handle(text);
  _feed->Handle(left);
  _feed->Pump();  // hands over the last press
  Frame();
  ASSERT_EQ(Input::Keys().size(), 2u);
  EXPECT_EQ(Input::Keys()[0].key, SDLK_a);
  EXPECT_EQ(Input::Keys()[0].text, "a");
  EXPECT_EQ(Input::Keys()[1].key, SDLK_LEFT);
  EXPECT_EQ(Input::Keys()[1].text, "");

  EXPECT_FALSE(Application::QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  _feed->Handle(quit);
  EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace
