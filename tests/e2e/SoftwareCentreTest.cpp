// What a software centre and a desktop read of the game: the AppStream metadata that
// `cmake --install` puts in share/metainfo passes appstreamcli's check, lists the game's version
// as its newest release and shows screenshots that exist in docs/; the manual page and Debian's
// licence and changelog files are installed beside it; the desktop entry names the game in the
// nine languages as the menu's title does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "RunGame.h"
#include "app/GameVersion.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(PLUMWICK_TEST_CONTENT).parent_path().parent_path();
const fs::path kBuild = fs::path(PLUMWICK_EXECUTABLE).parent_path();
constexpr const char* kAppId = "com.plumwick.game";

TEST(SoftwareCentre, TheInstalledMetadataPassesAppstreamAndShowsTheGamesOwnScreenshots) {
  e2e::TempDir prefix("metainfo");
  // Its own component's manifest, so that it never meets another test's install in the build folder.
  const auto install = e2e::RunProgram("cmake", {"--install", kBuild.string(), "--prefix", prefix.path.string(),
                                                 "--component", "Unspecified"});
  ASSERT_EQ(install.exitCode, 0);
  const fs::path metainfo = prefix.path / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml");
  ASSERT_TRUE(fs::exists(metainfo)) << metainfo;
  for (const char* file : {"share/doc/plumwick/copyright", "share/doc/plumwick/changelog.gz", "share/man/man6/plumwick.6.gz"})
    EXPECT_TRUE(fs::exists(prefix.path / file)) << file;

  ASSERT_EQ(access("/usr/bin/appstreamcli", X_OK), 0) << "appstreamcli (Debian package appstream) is missing";
  const auto validated = e2e::RunProgram("/usr/bin/appstreamcli", {"validate", "--no-net", "--explain", metainfo.string()});
  std::string report;
  for (const auto& line : validated.lines) report += line + "\n";
  EXPECT_EQ(validated.exitCode, 0) << report;

  const std::string text = e2e::ReadAll(metainfo);
  std::smatch release;
  ASSERT_TRUE(std::regex_search(text, release, std::regex("<release version=\"([^\"]+)\"")));
  EXPECT_EQ(release[1], app::kGameVersion) << "the newest release is this version";
  int screenshots = 0;
  const std::regex image("<image>[^<]*/docs/([^<]+)</image>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), image); it != std::sregex_iterator(); ++it, ++screenshots)
    EXPECT_TRUE(fs::exists(kSource / "docs" / (*it)[1].str())) << (*it)[1];
  EXPECT_GE(screenshots, 3);
  EXPECT_NE(text.find("<content_rating type=\"oars-1.1\""), std::string::npos);
}

TEST(SoftwareCentre, TheDesktopEntryNamesTheGameInTheNineLanguagesAsTheMenuDoes) {
  const std::string entry = e2e::ReadAll(kSource / "packaging/plumwick.desktop.in");
  const struct {
    const char* language;
    const char* code;  // "": the entry's untranslated lines
  } languages[] = {{"English", ""},    {"Ukrainian", "uk"}, {"French", "fr"},  {"Russian", "ru"},   {"German", "de"},
                   {"Finnish", "fi"},  {"Spanish", "es"},   {"Polish", "pl"},  {"Japanese", "ja"}};
  for (const auto& l : languages) {
    const nlohmann::json texts =
        nlohmann::json::parse(e2e::ReadAll(kSource / "content/resources/Localization" / (std::string(l.language) + ".json")));
    const std::string title = texts["Menu"]["Title"].get<std::string>();
    const std::string suffix = *l.code ? std::string("[") + l.code + "]" : "";
    std::smatch name;
    ASSERT_TRUE(std::regex_search(entry, name, std::regex("\nName" + std::regex_replace(suffix, std::regex("[\\[\\]]"), "\\$&") + "=([^\n]+)")))
        << l.language;
    std::string shown = name[1];
    if (!shown.empty()) shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    EXPECT_EQ(shown, title) << l.language;
    for (const char* key : {"GenericName", "Comment"})
      EXPECT_NE(entry.find(std::string("\n") + key + suffix + "="), std::string::npos) << key << " in " << l.language;
  }
}

}  // namespace
