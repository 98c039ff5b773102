// What a terminal shows of a run without --verbose: one line per scene the game switches to and
// the line it stops with; the start-up details, the adverts, the level's own chatter and the
// developer tools' lines only with --verbose.
#include <gtest/gtest.h>

#include "RunGame.h"

namespace {

// Without a sound card the sound library prints messages of its own, and the leak checker of the
// sanitizer build its statistics at exit; neither is the game's.
const std::string kQuietEnvironment =
    "LANG=C SDL_AUDIODRIVER=dummy LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\"";

TEST(QuietLog, OneLinePerSceneWithoutVerbose) {
  struct Case {
    const char* what;
    std::vector<std::string> flags;
    std::vector<std::string> lines;
    std::string stop;  // how the last line starts
  };
  const Case cases[] = {
      {"a boot to the menu",
       {"--frames", "500"},
       {"Switching state from Initializing to Logo", "Switching state from Logo to Menu"},
       "Stopped in scene \"Menu\" after 500 frames"},
      // With the adverts on, the autoplayer and the level shortcut, all of which talk.
      {"a level played to its end and back to the menu",
       {"--frames", "8000", "--level", "1", "--autoplay"},
       {"Switching state from Initializing to Logo", "Switching state from Logo to Menu",
        "Switching state from Menu to Game", "Switching state from Game to Menu"},
       "Stopped in scene \"Menu\" after "},
  };
  for (const Case& c : cases) {
    e2e::TempDir data("quiet");
    std::vector<std::string> args{"--headless", "--fixed-dt", "0.02", "--data-dir", data.path.string()};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const auto quiet = e2e::RunGameQuietly(args, kQuietEnvironment);
    EXPECT_EQ(quiet.exitCode, 0) << c.what;
    ASSERT_FALSE(quiet.lines.empty()) << c.what;
    EXPECT_TRUE(quiet.lines.back().starts_with(c.stop)) << c.what << ": " << quiet.lines.back();
    EXPECT_EQ(std::vector<std::string>(quiet.lines.begin(), quiet.lines.end() - 1), c.lines) << c.what;
    // The same run with --verbose says more: what was hidden was held back, not lost.
    const auto verbose = e2e::RunGame(args, kQuietEnvironment);
    EXPECT_GT(verbose.lines.size(), quiet.lines.size() + 5) << c.what;
    EXPECT_GE(verbose.Find("System language: English"), 0) << c.what;
  }
}

}  // namespace
