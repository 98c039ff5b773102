// The content checker (--check-content) on pictures and animation files: a jigsaw mask that is no
// picture and a looping clip too short to see are listed with the other faults of the content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "RunGame.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = PLUMWICK_SOURCE_CONTENT;

std::string Joined(const e2e::GameRun& run) {
  std::string all;
  for (const auto& l : run.lines) all += l + "\n";
  return all;
}

void WriteJson(const fs::path& file, const json& doc) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << doc.dump(2);
}

TEST(ContentCheckAssets, AMaskThatIsNoPictureAndATinyLoopAreListedWithTheOtherFaults) {
  e2e::TempDir dir("check-assets");
  const fs::path mask = dir.path / "resources/Puzzles/1/piece_1.png";
  fs::create_directories(mask.parent_path());
  std::ofstream(mask) << "a text, not a picture";
  json logo = json::parse(e2e::ReadAll(kContent / "resources/Animations/Logo.json"));
  int loop = -1;
  for (size_t i = 0; i < logo["clips"].size() && loop < 0; ++i)
    if (logo["clips"][i].value("loop", false)) loop = static_cast<int>(i);
  ASSERT_GE(loop, 0);
  logo["clips"][loop]["length"] = 1e-9;
  logo["clips"][loop].erase("curves");
  WriteJson(dir.path / "resources/Animations/Logo.json", logo);
  // And a fault of a level's own beside them.
  json level = json::parse(e2e::ReadAll(kContent / "scenes/Level2.json"));
  level["objects"][0]["colour"] = "brown";
  WriteJson(dir.path / "scenes/Level2.json", level);

  const auto run = e2e::RunGame({"--check-content", "--content", dir.path.string()},
                                "LANG=C SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_GE(run.Find(mask.string() + ": the picture cannot be shown: not a PNG file"), 0) << Joined(run);
  EXPECT_GE(run.Find("clips/" + std::to_string(loop) + "/length: a looping clip lasts at least 0.005 s"), 0) << Joined(run);
  EXPECT_GE(run.Find("scenes/Level2.json: objects/0/colour: unknown member"), 0) << Joined(run);
}

}  // namespace
