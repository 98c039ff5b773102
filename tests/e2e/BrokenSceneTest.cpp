// A damaged start-up, logo or menu scene: the game shows its wordless broken-scene screen, names
// the file and the place for the grown-up, and ends with an error status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RunGame.h"

namespace {

TEST(BrokenScene, ADamagedSceneTheGameCannotDoWithoutIsNamedAndTheRunFails) {
  for (const char* scene : {"Initializing", "Logo", "Menu"}) {
    SCOPED_TRACE(scene);
    e2e::TempDir dir(std::string("broken-") + scene);
    const auto file = dir.path / "content/scenes" / (std::string(scene) + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"objects": [{"name": 5}]})";
    const auto shot = dir.path / "shot.png";
    const auto run = e2e::RunGame({"--headless", "--no-ads", "--fixed-dt", "0.1", "--frames", "700", "--data-dir",
                                   (dir.path / "data").string(), "--content", (dir.path / "content").string()},
                                  "LANG=C SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(run.exitCode, 1);
    const int line = run.Find(std::string("The game cannot go on: its scene \"") + scene + "\" is damaged: " +
                              file.string() + ": objects/0/name: expected a text");
    EXPECT_GE(line, 0);
    EXPECT_GE(run.Find("Stopped in scene \"BrokenScene\""), 0) << "the run ends on the broken-scene screen";
  }
}

}  // namespace
