/*
 * Starts the localization service with a chosen device language and saved file, then checks the
 * language number in memory, the number in the file and the texts returned. Start sets the device
 * language first, then initializes the preferences and then the localization, which takes a saved
 * choice from them. Further tests change the language while running and feed in language files
 * that have to be refused.
 */
#include "GameFixture.h"
#include "game/frame/Localization.h"
#include "game/frame/UserPref.h"

using namespace plumwick;
using Language = Localization::Language;

namespace {

class LocalizationTest : public GameFixture {
 protected:
  // The services Localization stands on, as Game::Init leaves them before it.
  Localization& Start(const std::string& deviceLanguage, const std::string& savedFile = "") {
    // An empty text writes nothing and leaves any earlier file in place, so tests that start
    // several times remove the file themselves.
    if (!savedFile.empty()) testing_support::WriteFile(data.Path() / "gameData.json", savedFile);
    engine::Application::OverrideSystemLanguage(deviceLanguage);
    userPref.Init();
    localization.Init();
    return localization;
  }
  std::string File() { return testing_support::ReadFile(data.Path() / "gameData.json"); }

  // The instance that Game hands out, not a copy: the language chosen by the local localization
  // object is read back through it.
  UserPref& userPref = *Game::UserPrefForTests();
  Localization localization;
};

TEST_F(LocalizationTest, FirstStartTakesAnAvailableDeviceLanguageAndSavesAtOnce) {
  Localization& l = Start("German");
  EXPECT_EQ(userPref.Data().curLang, 4);
  EXPECT_NE(File().find("\"curLang\":4"), std::string::npos);
  EXPECT_EQ(l.LocalizeKey("Menu.Play"), "Spielen");
}

TEST_F(LocalizationTest, FirstStartOnAnotherLanguageFallsBackToEnglishInMemoryOnly) {
  for (const char* device : {"Swedish", "Korean", "Unknown"}) {
    // Without this, the second pass would find the file of the first and no longer be a first
    // start.
    std::filesystem::remove(data.Path() / "gameData.json");
    Start(device);
    EXPECT_EQ(userPref.Data().curLang, 0) << device;
    // 10 lies outside the numbers 0 to 8 of the nine languages, so the fallback to English (0) has
    // not been written down as a choice.
    EXPECT_NE(File().find("\"curLang\":10"), std::string::npos) << device;
    EXPECT_EQ(localization.LocalizeKey("menu.play"), "Play") << device;
  }
}

TEST_F(LocalizationTest, ASavedChoiceWinsOverTheDevice) {
  Start("German", R"({"curLang":3})");
  EXPECT_EQ(userPref.Data().curLang, 3);
  EXPECT_EQ(File(), R"({"curLang":3})") << "nothing saved";
}

TEST_F(LocalizationTest, KeysIgnoreCaseNestAndComeBackLowerCasedWhenMissing) {
  Localization& l = Start("German");
  EXPECT_EQ(l.LocalizeKey("MENU.PLAY"), l.LocalizeKey("menu.play"));
  EXPECT_EQ(l.LocalizeKey("a.b.c"), "tief");
  // A missing key comes back as text rather than as an empty string, so a label still has
  // something to show.
  EXPECT_EQ(l.LocalizeKey("Hello.World"), "hello.world");
  EXPECT_EQ(l.LocalizeKey("count"), "3") << "a leaf that is not a text reads as its JSON text";
  EXPECT_EQ(l.LocalizeKey("twice.zebra"), "zuletzt") << "of two keys that meet after lower-casing, the later in the file wins";
}

TEST_F(LocalizationTest, EachOfTheNineLanguagesIsChosenFromTheDeviceAndLoadsItsOwnTexts) {
  // The middle value is what the saved file holds for the language. Renumbering would make
  // existing files select another one.
  const struct {
    const char* device;
    int32_t saved;
    const char* play;
  } cases[] = {{"English", 0, "Play"},      {"Ukrainian", 1, "Грати"}, {"French", 2, "Jouer"},
               {"Russian", 3, "Играть"},    {"German", 4, "Spielen"},  {"Finnish", 5, "Pelaa"},
               {"Spanish", 6, "Jugar"},     {"Polish", 7, "Graj"},     {"Japanese", 8, "あそぶ"}};
  for (const auto& c : cases) {
    std::filesystem::remove(data.Path() / "gameData.json");
    Localization& l = Start(c.device);
    EXPECT_EQ(userPref.Data().curLang, c.saved) << c.device;
    EXPECT_EQ(l.LocalizeKey("Menu.Play"), c.play) << c.device;
  }
}

TEST_F(LocalizationTest, ChangingToTheCurrentLanguageDoesNothing) {
  Localization& l = Start("German");
  // Not a valid preference file, which does not matter: it only has to vanish if anything is
  // saved.
  testing_support::WriteFile(data.Path() / "gameData.json", "marker");
  l.ChangeLanguage(Language::German);
  EXPECT_EQ(File(), "marker");
  l.ChangeLanguage(Language::English);
  EXPECT_NE(File().find("\"curLang\":0"), std::string::npos);
  EXPECT_EQ(l.LocalizeKey("menu.play"), "Play");
}

TEST_F(LocalizationTest, ALanguageFileThatIsNoObjectOfTextsIsRefused) {
  struct Case {
    const char* text;
    // A part of the message that must appear in the returned error.
    const char* inError;
  };
  // Wrong root types, a list as a leaf, a syntax error and a number beyond the range of a double
  // (about 1.8e308). In the syntax case the comma is character 28, so the error is reported at the
  // closing brace, column 29.
  for (Case c : {Case{"[1, 2]", "an object of keys and texts"}, Case{"7", "an object of keys and texts"},
                 Case{R"({"menu": {"play": ["Spielen"]}})", "/menu/play: a list is no text"},
                 Case{R"({"menu": {"play": "Spielen",})", "line 1, column 29"},
                 Case{R"({"n": 1e400})", "/n"}}) {
    std::unordered_map<std::string, std::string> texts;
    EXPECT_NE(Localization::ReadLanguage(c.text, texts).find(c.inError), std::string::npos) << c.text;
    // An error must not leave a partly filled map behind.
    EXPECT_TRUE(texts.empty()) << c.text;
  }
  std::unordered_map<std::string, std::string> texts;
  // 100000 open brackets could exhaust the stack of a reader that recurses without a limit, so an
  // error about the depth is expected.
  EXPECT_NE(Localization::ReadLanguage(std::string(100000, '['), texts).find("nested deeper than"), std::string::npos);
  // A faulty file is logged with its path and the game speaks English, as for a missing file.
  testing_support::TempFolder content;
  auto roots = engine::Application::ContentRoots();
  std::vector<std::filesystem::path> withBad = roots;
  // Put first, so that the faulty French file is found before the good one; the remaining roots
  // still supply English.
  withBad.insert(withBad.begin(), content.Path());
  engine::Application::SetContentRoots(withBad);
  std::filesystem::create_directories(content.Path() / "resources" / "Localization");
  testing_support::WriteFile(content.Path() / "resources" / "Localization" / "French.json", "[\"Jouer\"]");
  testing_support::ErrorCatcher errors;
  localization.Setup("French");
  // The roots are global, and the ASSERT below leaves the test on failure, so they are restored
  // before any check.
  engine::Application::SetContentRoots(roots);
  EXPECT_EQ(localization.LocalizeKey("menu.play"), "Play");
  ASSERT_EQ(errors.errors.size(), 1u);
  EXPECT_NE(errors.errors[0].find("French.json"), std::string::npos) << errors.errors[0];
}

}  // namespace
