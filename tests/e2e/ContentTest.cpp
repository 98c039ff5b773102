/*
 * Builds the game's content inside the test process through SceneReader, without starting the
 * game: the scene files directly in scenes, then the templates anywhere below resources.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneReader.h"

using namespace engine;

namespace {

// Every scene and template of the game builds: types, fields and references all resolve.
TEST(Content, EverySceneAndTemplateOfTheGameBuilds) {
  Engine engine;
  const std::filesystem::path content = PLUMWICK_SOURCE_CONTENT;
  int scenes = 0, templates = 0;
  for (const auto& entry : std::filesystem::directory_iterator(content / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    Scene* scratch = engine.Scenes().CreateScene("check");
    auto doc = SceneReader::ParseFile(entry.path(), entry.path().string());
    std::vector<SceneObject*> roots;
    EXPECT_NO_THROW(roots = SceneReader::BuildScene(doc, entry.path().string(), scratch));
    EXPECT_FALSE(roots.empty());
    // Clears this file's objects away before the next scene is built. After a throw `roots` is
    // still empty and there is nothing to destroy.
    for (SceneObject* root : roots) DestroyImmediate(root);
    ++scenes;
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "resources")) {
    if (entry.path().extension() != ".json") continue;
    std::string text = Resources::ReadFile(entry.path());
    // Not every JSON file under resources is a template; one whose text lacks either of these
    // quoted keys is passed over.
    if (text.find("\"object\"") == std::string::npos || text.find("\"components\"") == std::string::npos) continue;
    SCOPED_TRACE(entry.path().string());
    EXPECT_NO_THROW(SceneReader::ReadTemplate(entry.path(), entry.path().string()));
    ++templates;
  }
  // Without these lower limits a wrong or empty folder would pass with nothing checked.
  EXPECT_GE(scenes, 4);
  EXPECT_GE(templates, 2);
}

}  // namespace
