#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/HookCall.h"
#include "engine/core/ProjectSettings.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the tests' own content first, then the game's built and checked-in content.
  engine::Application::SetContentRoots({PLUMWICK_TEST_CONTENT, PLUMWICK_BUILD_CONTENT, PLUMWICK_SOURCE_CONTENT});
  engine::ProjectSettings::LoadFromContent();
  // The game logs an exception in a hook and carries on; a test fails on it. Tests that throw
  // on purpose collect the failures themselves (tests/HookFailureRecorder.h).
  engine::HookExceptions::SetObserver([](const engine::HookFailure& failure) { ADD_FAILURE() << failure.Describe(); });
  return RUN_ALL_TESTS();
}
