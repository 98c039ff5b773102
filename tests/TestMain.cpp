#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/HookCall.h"
#include "engine/core/ProjectSettings.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Every test, and every game process a test starts, runs without a display or a sound card, in
  // the C locale, and a hook exception in a whole-game run ends it. Set here rather than as CTest
  // properties, which lose all but the first of a list of variables; a value the caller set wins.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LANG", "C", 0);
  setenv("PLUMWICK_HOOK_EXCEPTIONS", "abort", 0);
  // Tests read the tests' own content first, then the game's built and checked-in content.
  engine::Application::SetContentRoots({PLUMWICK_TEST_CONTENT, PLUMWICK_BUILD_CONTENT, PLUMWICK_SOURCE_CONTENT});
  engine::ProjectSettings::LoadFromContent();
  // The game logs an exception in a hook and carries on; a test fails on it. Tests that throw
  // on purpose collect the failures themselves (tests/HookFailureRecorder.h).
  engine::HookExceptions::SetObserver([](const engine::HookFailure& failure) { ADD_FAILURE() << failure.Describe(); });
  return RUN_ALL_TESTS();
}
