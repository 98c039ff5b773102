// Each engine owns the screen, the touch list and the quit request: nothing of one engine's run
// reaches the next, while what the program set before its engine carries over.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

FingerEvent Finger(Vector2 at, FingerAction action) {
  FingerEvent event;  // the default finger
  event.position = at;
  event.action = action;
  return event;
}

TEST(EngineContext, AFreshEngineStartsFromTheDefaultScreenNoFingersAndNoQuit) {
  {
    Engine first;
    InputSystem::Install();
    Screen::SetSize(64, 64);
    Input::Queue(Finger({10, 10}, FingerAction::Down));
    first.RunFrame(0.02);
    ASSERT_EQ(Input::TouchCount(), 1);
    Input::SetBlocked(true);
    Application::Quit();
  }
  EXPECT_EQ(Screen::Width(), 1280) << "no engine: the start-up screen";
  Engine second;
  InputSystem::Install();
  EXPECT_EQ(Screen::Width(), 1280);
  EXPECT_EQ(Screen::Height(), 720);
  EXPECT_FALSE(Application::QuitRequested());
  EXPECT_FALSE(Input::Blocked());
  second.RunFrame(0.02);
  EXPECT_EQ(Input::TouchCount(), 0) << "no finger of the first engine";
  EXPECT_EQ(Time::FrameCount(), 1u);
}

TEST(EngineContext, WhatTheProgramSetsBeforeItsEngineIsWhatTheEngineStartsFrom) {
  const auto roots = Application::ContentRoots();
  const std::string identifier = Application::Identifier();
  Application::SetIdentifier("org.example.context-test");
  Screen::SetSize(800, 600);
  {
    Engine engine;
    EXPECT_EQ(Application::Identifier(), "org.example.context-test");
    EXPECT_EQ(Application::ContentRoots(), roots);
    EXPECT_EQ(Screen::Width(), 800);
    Application::SetIdentifier("changed.while.running");
  }
  EXPECT_EQ(Application::Identifier(), "org.example.context-test") << "an engine's changes end with it";
  EXPECT_EQ(Screen::Width(), 1280) << "the screen set before an engine belongs to that engine";
  Application::SetIdentifier(identifier);
}

}  // namespace
}  // namespace engine
