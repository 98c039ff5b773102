// The game's own living pictures beyond the first two, each played by the autoplayer in the real
// executable from the menu to the final panel and back: with the puzzle and without it (the save
// file's skipPuzzle), under two seeds, one run in another language. Level 3's stages advance
// through contacts too (a cone falling into a basket, an acorn bouncing off a mushroom), so physics
// that no longer reaches its trigger shows here as a stage that never comes; level 4 goes through
// the sand to rub off, the chest, the pearl to carry and the seaweed; level 5 ends in a stage of
// two taps that a waiting controller closes (the barn door and the loft, then the cow comes out);
// in level 6 a raindrop shaken off a leaf must fall into the snail's trigger, in level 8 an apple
// knocked off the shelf must strike the pot.
// Levels 9 to 12 lean on contacts and bound calls as well: a pebble that must reach the river's
// trigger, a snowball that falls only once three taps have added up to its damage and must then
// hit the snowman, the waterhole's pipes, and flower buds that appear only when the bell's run
// shows them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "RunGame.h"

using e2e::RunGame;
using e2e::TempDir;

namespace {

struct PictureCase {
  int level;
  int stages;              // stages 0 .. stages-1, each entered once and in order
  const char* animal;      // the name on the final panel in the run's language
  const char* language;    // "" = the device language (LANG=C: English)
  bool skipPuzzle;
  int seed;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << "level " << c.level << (c.skipPuzzle ? " without" : " with") << " the puzzle, seed " << c.seed
      << (c.language[0] ? std::string(", ") + c.language : std::string());
}

// A save that differs from the defaults only in the puzzle switch; the game fills in the rest.
void SkipThePuzzle(const TempDir& data) {
  std::ofstream(data.path / "gameData.json", std::ios::binary) << R"({"skipPuzzle":true})";
}

class PictureLevel : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureLevel, TheAutoplayerPlaysEveryStageToTheAnimalAndTheSaveRecordsIt) {
  const PictureCase& c = GetParam();
  TempDir data("picture-" + std::to_string(c.level) + "-" + std::to_string(c.seed) + (c.skipPuzzle ? "-skip" : ""));
  // Without a save the game's defaults apply (the puzzle on, the device language).
  if (c.skipPuzzle) SkipThePuzzle(data);
  std::vector<std::string> args{"--headless", "--fixed-dt", "0.02", "--frames", "9000", "--data-dir",
                                data.path.string(), "--no-ads", "--level", std::to_string(c.level), "--autoplay",
                                "--seed", std::to_string(c.seed)};
  if (c.language[0]) args.insert(args.end(), {"--language", c.language});
  auto run = RunGame(args, "LANG=C SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(run.exitCode, 0) << (run.lines.empty() ? std::string("no output") : run.lines.back());

  const std::string level = "level " + std::to_string(c.level);
  if (c.skipPuzzle) {
    EXPECT_NE(run.Find(level + ": no puzzle, the living picture starts"), -1);
    EXPECT_EQ(run.Count("drag the piece"), 0);
  } else {
    EXPECT_NE(run.Find(level + ": the picture is assembled"), -1);
  }
  std::vector<int> stages;
  const std::regex stage(level + ": stage (\\d+)$");
  for (const std::string& line : run.lines) {
    std::smatch m;
    if (std::regex_search(line, m, stage)) stages.push_back(std::stoi(m[1]));
  }
  ASSERT_EQ(static_cast<int>(stages.size()), c.stages);
  for (int i = 0; i < c.stages; ++i) EXPECT_EQ(stages[i], i);

  const int final = run.Find(std::string(": the final panel shows \"") + c.animal + "\"");
  ASSERT_GE(final, 0) << "no final panel with " << c.animal;
  EXPECT_GT(run.Find(level + " finished", final), final);
  const std::string save = e2e::ReadAll(data.path / "gameData.json");
  EXPECT_NE(save.find("\"keys\":[" + std::to_string(c.level) + "],\"values\":[{\"status\":1}]"), std::string::npos)
      << save;
}

const PictureCase kCases[] = {
    {3, 4, "Owl", "", false, 3},
    {3, 4, "Owl", "", false, 2024},
    {3, 4, "Owl", "", true, 3},
    {3, 4, "Eule", "German", false, 17},
    {4, 4, "Fish", "", false, 3},
    {4, 4, "Fish", "", false, 2024},
    {4, 4, "Fish", "", true, 3},
    {4, 4, "Poisson", "French", false, 17},
    {5, 4, "Cow", "", false, 3},
    {5, 4, "Cow", "", false, 2024},
    {5, 4, "Cow", "", true, 3},
    {5, 4, "Kuh", "German", false, 17},
    {6, 4, "Pig", "", false, 3},
    {6, 4, "Pig", "", false, 2024},
    {6, 4, "Pig", "", true, 3},
    {6, 4, "Cerdito", "Spanish", false, 17},
    {7, 4, "Monkey", "", false, 3},
    {7, 4, "Monkey", "", false, 2024},
    {7, 4, "Monkey", "", true, 3},
    {7, 4, "Apina", "Finnish", false, 17},
    {8, 5, "Mouse", "", false, 3},
    {8, 5, "Mouse", "", false, 2024},
    {8, 5, "Mouse", "", true, 3},
    {8, 5, "Myszka", "Polish", false, 17},
    {9, 4, "Frog", "", false, 3},
    {9, 4, "Frog", "", false, 2024},
    {9, 4, "Frog", "", true, 3},
    {9, 4, "Frosch", "German", false, 17},
    {10, 4, "Wolf", "", false, 3},
    {10, 4, "Wolf", "", false, 2024},
    {10, 4, "Wolf", "", true, 3},
    {10, 4, "Lobo", "Spanish", true, 17},
    {11, 4, "Elephant", "", false, 3},
    {11, 4, "Elephant", "", false, 2024},
    {11, 4, "Elephant", "", true, 3},
    {11, 4, "Elefant", "German", true, 17},
    {12, 4, "Goat", "", false, 3},
    {12, 4, "Goat", "", false, 2024},
    {12, 4, "Goat", "", true, 3},
    {12, 4, "Cabra", "Spanish", false, 17},
};

INSTANTIATE_TEST_SUITE_P(Levels, PictureLevel, ::testing::ValuesIn(kCases));

}  // namespace
