// The content watcher of --watch: a changed scene reloads the scene in place with its camera where
// it was; a faulty file, a faulty language file and a faulty SVG are errors naming the file, and
// nothing is reloaded; a changed SVG is rasterised into the build's content.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "game/devtools/ContentWatcher.h"
#include "tests/engine/services/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using plumwick::ContentWatcher;

constexpr const char* kScene = R"({"objects": [{"name": "Eye", "transform": {"localPosition": [0, 0, -10]},
    "components": [{"type": "Camera", "orthographicSize": 3.6}]}, {"name": "%s"}]})";

class ContentWatcherTest : public ::testing::Test {
 protected:
  ContentWatcherTest() : _roots(engine::Application::ContentRoots()) {
    root = folder.Path() / "content";
    fs::create_directories(root / "scenes");
    WriteScene("First");
    engine::Application::SetContentRoots({root});
    engine.Scenes().LoadSceneNow("Watched");
    watcher = ContentWatcher::Install({{root}, folder.Path() / "built"});
  }
  ~ContentWatcherTest() override {
    engine.Shutdown();
    engine::Application::SetContentRoots(_roots);
  }
  void WriteScene(const char* marker) {
    char text[512];
    std::snprintf(text, sizeof text, kScene, marker);
    Write(root / "scenes/Watched.json", text);
  }
  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    // A later time than the last look saw, whatever the file system's clock resolution.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(++bump));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.02);
  }

  testing_support::TempFolder folder;
  testing_support::ErrorCatcher errors;
  engine::Engine engine;
  fs::path root;
  ContentWatcher* watcher = nullptr;
  static inline int bump = 0;

 private:
  std::vector<fs::path> _roots;
};

TEST_F(ContentWatcherTest, AChangedSceneIsReloadedInPlaceWithItsCameraWhereItWas) {
  engine::Camera* camera = engine::SceneObject::Find("Eye")->GetComponent<engine::Camera>();
  camera->GetTransform().SetPosition({2, 1, -10});
  camera->SetOrthographicSize(1.8f);  // a zoomed view
  EXPECT_FALSE(watcher->ScanNow()) << "nothing changed yet";
  WriteScene("Second");
  EXPECT_TRUE(watcher->ScanNow());
  Frames(5);
  EXPECT_EQ(watcher->Reloads(), 1);
  EXPECT_EQ(engine::SceneObject::Find("First"), nullptr);
  ASSERT_NE(engine::SceneObject::Find("Second"), nullptr) << "the new content";
  engine::Camera* again = engine::SceneObject::Find("Eye")->GetComponent<engine::Camera>();
  EXPECT_EQ(again->GetTransform().Position(), (engine::Vector3{2, 1, -10}));
  EXPECT_EQ(again->OrthographicSize(), 1.8f);
  EXPECT_TRUE(errors.errors.empty());
}

TEST_F(ContentWatcherTest, AFaultyFileIsANamedErrorAndTheLastGoodContentStays) {
  const struct {
    const char* file;
    const char* text;
    const char* fault;
  } cases[] = {
      {"scenes/Watched.json", R"({"objects": [)", "malformed JSON"},
      {"resources/Templates/Star.json", R"({"object": {"name": "Star",})", "malformed JSON"},
      {"resources/Localization/English.json", R"({"Menu": {"Title": ["Plum"]}})", "a list is no text"},
      {"art/Level1/sun.svg", "<svg", "cannot rasterise"},
  };
  for (const auto& c : cases) {
    errors.errors.clear();
    Write(root / c.file, c.text);
    EXPECT_FALSE(watcher->ScanNow()) << c.file;
    Frames(2);
    ASSERT_EQ(errors.errors.size(), 1u) << c.file;
    EXPECT_NE(errors.errors[0].find((root / c.file).string()), std::string::npos) << errors.errors[0];
    EXPECT_NE(errors.errors[0].find(c.fault), std::string::npos) << errors.errors[0];
    fs::remove(root / c.file);
  }
  EXPECT_EQ(watcher->Reloads(), 0);
  EXPECT_NE(engine::SceneObject::Find("First"), nullptr) << "the scene as it was";
  EXPECT_FALSE(fs::exists(folder.Path() / "built/Level1/sun.png"));
  EXPECT_FALSE(fs::exists(folder.Path() / "built/Level1/sun.png.part")) << "nothing half-written";
}

TEST_F(ContentWatcherTest, AChangedPictureIsRasterisedIntoTheBuildsContent) {
  Write(root / "art/Level1/sun.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10" fill="#ff0000"/></svg>)");
  EXPECT_TRUE(watcher->ScanNow());
  const fs::path png = folder.Path() / "built/Level1/sun.png";
  ASSERT_TRUE(fs::exists(png));
  const engine::Image image = engine::Image::LoadPng(png);
  EXPECT_EQ(image.Width(), 20);
  EXPECT_EQ(image.Height(), 10);
  EXPECT_EQ(image.At(5, 5).r, 255);
  Frames(5);
  EXPECT_FALSE(watcher->ScanNow()) << "the picture it wrote is no change of its own";
  EXPECT_TRUE(errors.errors.empty());
}

}  // namespace
