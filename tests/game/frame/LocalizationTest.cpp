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
    if (!savedFile.empty()) testing_support::WriteFile(data.Path() / "gameData.json", savedFile);
    engine::Application::OverrideSystemLanguage(deviceLanguage);
    userPref.Init();
    localization.Init();
    return localization;
  }
  std::string File() { return testing_support::ReadFile(data.Path() / "gameData.json"); }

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
    std::filesystem::remove(data.Path() / "gameData.json");
    Start(device);
    EXPECT_EQ(userPref.Data().curLang, 0) << device;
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
  EXPECT_EQ(l.LocalizeKey("Hello.World"), "hello.world");
  EXPECT_EQ(l.LocalizeKey("count"), "3") << "a leaf that is not a text reads as its JSON text";
  EXPECT_EQ(l.LocalizeKey("twice.zebra"), "zuletzt") << "of two keys that meet after lower-casing, the later in the file wins";
}

TEST_F(LocalizationTest, EachOfTheNineLanguagesIsChosenFromTheDeviceAndLoadsItsOwnTexts) {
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
  testing_support::WriteFile(data.Path() / "gameData.json", "marker");
  l.ChangeLanguage(Language::German);
  EXPECT_EQ(File(), "marker");
  l.ChangeLanguage(Language::English);
  EXPECT_NE(File().find("\"curLang\":0"), std::string::npos);
  EXPECT_EQ(l.LocalizeKey("menu.play"), "Play");
}

}  // namespace
