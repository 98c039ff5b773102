#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/ProjectSettings.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the tests' own content first, then the game's built and checked-in content.
  engine::Application::SetContentRoots({PLUMWICK_TEST_CONTENT, PLUMWICK_BUILD_CONTENT, PLUMWICK_SOURCE_CONTENT});
  engine::ProjectSettings::LoadFromContent();
  return RUN_ALL_TESTS();
}
