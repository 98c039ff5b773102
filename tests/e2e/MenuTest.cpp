// The menu driven by a finger in the real executable: choosing a level, the passed-level reveal
// and the scroll back to the level chosen last. The menu is up from about frame 330; icons are
// tapped where a 1280x720 window shows them (the strip's centre at (640, 350), the next icon
// 360 pixels to the right).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "RunGame.h"

using e2e::RunGame;
using e2e::TempDir;

namespace {

const std::string kContent = std::string(PLUMWICK_TEST_CONTENT) + "/../e2e/MenuContent";

struct Tap {
  int frame, x, y;
};

std::filesystem::path WriteScript(const std::filesystem::path& dir, const std::vector<Tap>& taps) {
  nlohmann::json touches = nlohmann::json::array();
  for (const Tap& t : taps) {
    touches.push_back({{"frame", t.frame}, {"finger", 0}, {"x", t.x}, {"y", t.y}, {"action", "down"}});
    touches.push_back({{"frame", t.frame + 3}, {"finger", 0}, {"x", t.x}, {"y", t.y}, {"action", "up"}});
  }
  const auto file = dir / "touches.json";
  std::ofstream(file) << nlohmann::json{{"touches", touches}}.dump();
  return file;
}

void WriteSave(const std::filesystem::path& data, const nlohmann::json& members) {
  std::filesystem::create_directories(data);
  nlohmann::json save = {{"curLang", 0}, {"playCount", 1}};
  save.update(members);
  std::ofstream(data / "gameData.json") << save.dump();
}

nlohmann::json ReadSave(const std::filesystem::path& data) {
  return nlohmann::json::parse(e2e::ReadAll(data / "gameData.json"));
}

e2e::GameRun Play(const TempDir& dir, int frames, const std::vector<Tap>& taps) {
  return RunGame({"--headless", "--fixed-dt", "0.02", "--frames", std::to_string(frames), "--no-ads", "--content", kContent,
                  "--data-dir", (dir.path / "data").string(), "--script", WriteScript(dir.path, taps).string()},
                 "LANG=C SDL_AUDIODRIVER=dummy");
}

TEST(MenuE2E, TappingAnIconSavesItsNumberBeforeTheGameSceneLoadsAndTheOldPuzzleSwitchPlaceDoesNothing) {
  TempDir dir("menu-choose");
  const std::vector<Tap> taps{{360, 280, 636} /* where the puzzle switch was */, {380, 1000, 350} /* Level2 */};
  auto chosen = Play(dir, 386, taps);
  ASSERT_EQ(chosen.exitCode, 0);
  int choose = chosen.Find("Switching state from Menu to Game");
  ASSERT_GE(choose, 0);
  EXPECT_GT(chosen.Find("Stopped in scene \"Menu\"", choose), choose) << "the game scene is not loaded yet";
  nlohmann::json save = ReadSave(dir.path / "data");
  EXPECT_EQ(save["levelRectPosition"], 2.0);
  EXPECT_EQ(save["skipPuzzle"], false);

  std::filesystem::remove_all(dir.path / "data");
  auto played = Play(dir, 520, taps);
  ASSERT_EQ(played.exitCode, 0);
  EXPECT_GE(played.Find("Stopped in scene \"Game\""), 0);
}

TEST(MenuE2E, ALevelPassedForTheFirstTimeShowsItsRevealOnceAndIsPassedOnTheNextVisit) {
  TempDir dir("menu-reveal");
  WriteSave(dir.path / "data", {{"levelData", {{"keys", {1}}, {"values", {{{"status", 1}}}}}}});
  auto first = Play(dir, 390, {{360, 640, 350}});
  ASSERT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.Count("[LevelIcon] Level1: AnimalIcon_Show"), 1);
  EXPECT_EQ(first.Count("[LevelIcon] Level2: AnimalIcon_Closed"), 1);
  auto next = Play(dir, 340, {});
  ASSERT_EQ(next.exitCode, 0);
  EXPECT_EQ(next.Count("[LevelIcon] Level1: AnimalIcon_Opened"), 1);
  EXPECT_EQ(next.Count("AnimalIcon_Show"), 0);
}

TEST(MenuE2E, TheStripScrollsBackToTheLevelChosenLast) {
  struct Case {
    float last;
    double started;
  } cases[] = {{2, 2}, {0, 1} /* a new save: the strip stays at its start */, {40, 1} /* no such icon */};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    TempDir dir("menu-back");
    WriteSave(dir.path / "data", {{"levelRectPosition", c.last}});
    auto run = Play(dir, 386, {{380, 640, 350}});  // the icon in the middle of the strip
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GE(run.Find("Switching state from Menu to Game"), 0);
    EXPECT_EQ(ReadSave(dir.path / "data")["levelRectPosition"], c.started);
  }
}

// A child's taps on every control of the top bar (where the store star and the puzzle switch
// were, the parents' button, the more-games button) and on the bottom-left corner open no link,
// no console and no parents' page, and change no setting.
TEST(MenuE2E, TapsOnTheTopBarAndTheCornerOpenNothing) {
  TempDir dir("menu-taps");
  WriteSave(dir.path / "data", {{"playCount", 5}});
  std::vector<Tap> taps;
  for (int round = 0; round < 3; ++round)
    for (Tap t : {Tap{0, 84, 636}, Tap{0, 280, 636}, Tap{0, 1196, 621}, Tap{0, 1060, 621}, Tap{0, 30, 30}})
      taps.push_back({340 + 10 * static_cast<int>(taps.size()), t.x, t.y});
  auto run = Play(dir, 520, taps);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.Count("Link recorded"), 0);
  EXPECT_EQ(run.Count("Open URL:"), 0);
  EXPECT_EQ(run.Count("[ParentPage]"), 0);
  EXPECT_EQ(run.Count("[Overlay] Console"), 0);
  EXPECT_FALSE(ReadSave(dir.path / "data").value("skipPuzzle", false));
}

}  // namespace
