// The installed game: `cmake --install` of the tests' own build into a fresh prefix gives a game
// that boots to the menu from the content installed beside it, a valid desktop entry naming it,
// and the icons in the sizes desktops look for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "RunGame.h"
#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppId = "com.plumwick.game";
// Without a sound card the sound library prints messages of its own, and the leak checker of the
// sanitizer build its statistics at exit; neither is the game's.
const std::string kQuietEnvironment =
    "LANG=C SDL_AUDIODRIVER=dummy LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\"";

std::string Joined(const e2e::GameRun& run) {
  std::string text;
  for (const auto& line : run.lines) text += line + "\n";
  return text;
}

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text + "\n").find("\n" + line + "\n") != std::string::npos;
}

TEST(Install, InstalledGameRunsFromItsPrefix) {
  // The game is built at the top of the build folder.
  const fs::path build = fs::path(PLUMWICK_EXECUTABLE).parent_path();
  e2e::TempDir prefix("install");
  const auto install =
      e2e::RunProgram("cmake", {"--install", build.string(), "--prefix", prefix.path.string(), "--strip"});
  ASSERT_EQ(install.exitCode, 0) << Joined(install);

  const fs::path game = prefix.path / "bin/plumwick";
  const fs::path content = prefix.path / "share/plumwick";
  ASSERT_EQ(access(game.c_str(), X_OK), 0) << game;
  // Only what the game reads: no SVG sources or build files among the content.
  for (const char* buildOnly : {"art", "CMakeLists.txt", "art.cmake", "CMakeFiles", "cmake_install.cmake"})
    EXPECT_FALSE(fs::exists(content / buildOnly)) << buildOnly;

  e2e::TempDir data("install-data");
  const std::vector<std::string> toTheMenu{"--headless", "--fixed-dt",      "0.02", "--frames", "500",
                                           "--data-dir", data.path.string()};
  std::vector<std::string> verbose = toTheMenu;
  verbose.insert(verbose.begin(), "--verbose");
  const auto detailed = e2e::RunProgram(game, verbose, kQuietEnvironment);
  EXPECT_EQ(detailed.exitCode, 0) << Joined(detailed);
  EXPECT_GE(detailed.Find("Content from " + content.string()), 0) << Joined(detailed);
  EXPECT_EQ(detailed.Find("Content from " + content.string() + ","), -1) << "the build tree is not needed";
  // Without a warning or an error on the way, which a run without --verbose would show.
  const auto quiet = e2e::RunProgram(game, toTheMenu, kQuietEnvironment);
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.lines, (std::vector<std::string>{"Switching state from Initializing to Logo",
                                                   "Switching state from Logo to Menu",
                                                   "Stopped in scene \"Menu\" after 500 frames"}));

  const fs::path entry = prefix.path / "share/applications" / (std::string(kAppId) + ".desktop");
  const std::string text = e2e::ReadAll(entry);
  ASSERT_FALSE(text.empty()) << entry;
  for (const std::string& line :
       std::vector<std::string>{"[Desktop Entry]", "Type=Application", "Name=plumwick",
                                "Exec=" + game.string(), std::string("Icon=") + kAppId})
    EXPECT_TRUE(HasLine(text, line)) << line << " missing from\n" << text;
  if (access("/usr/bin/desktop-file-validate", X_OK) == 0) {
    const auto validated = e2e::RunProgram("/usr/bin/desktop-file-validate", {entry.string()});
    EXPECT_EQ(validated.exitCode, 0) << Joined(validated);
    EXPECT_TRUE(validated.lines.empty()) << Joined(validated);
  }

  const fs::path theme = prefix.path / "share/icons/hicolor";
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const engine::Image icon = engine::Image::LoadPng(theme / name / "apps" / (std::string(kAppId) + ".png"));
    EXPECT_EQ(icon.Width(), size) << name;
    EXPECT_EQ(icon.Height(), size) << name;
  }
  EXPECT_NE(e2e::ReadAll(theme / "scalable/apps" / (std::string(kAppId) + ".svg")).find("<svg"),
            std::string::npos);
}

}  // namespace
