/*
 * Checks name and id lookups in the settings already loaded for the whole process, and that a
 * faulty file is refused with the path of the bad entry.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/ProjectSettings.h"
#include "tests/engine/services/TempFolder.h"

using namespace engine;

namespace {

TEST(ProjectSettings, SortingLayersKeepTheirIdsAndTheirDrawingOrder) {
  // The game's own settings, loaded by the test runner.
  EXPECT_EQ(SortingLayer::NameToID("Forward4"), 8);
  EXPECT_EQ(SortingLayer::IDToName(8), "Forward4");
  // Compares drawing positions, not ids, because the two need not follow the same order.
  EXPECT_LT(SortingLayer::GetLayerValueFromID(SortingLayer::NameToID("Background")),
            SortingLayer::GetLayerValueFromID(SortingLayer::NameToID("Forward1")));
  // An unknown sorting layer gives 0, whereas an unknown object layer below gives -1.
  EXPECT_EQ(SortingLayer::NameToID("NoSuchLayer"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
  EXPECT_EQ(Application::Identifier(), "com.plumwick.game");
}

TEST(ProjectSettings, AFaultySettingsFileNamesThePath) {
  testing_support::TempFolder folder;
  auto file = folder.Path() / "bad-project.json";
  // The second entry lacks its id. Entries are counted from zero, hence "sortingLayers/1" below.
  std::ofstream(file) << R"({"sortingLayers": [{"name": "A", "id": 0}, {"name": "B"}]})";
  try {
    ProjectSettings::Load(file);
    FAIL() << "loaded";
  } catch (const SceneFileError& e) {
    EXPECT_EQ(e.Path(), "sortingLayers/1");
  }
  EXPECT_EQ(SortingLayer::NameToID("Forward4"), 8) << "a faulty file changes nothing";
}

}  // namespace
