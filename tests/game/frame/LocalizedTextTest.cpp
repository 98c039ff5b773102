// Localized labels: the translation from the first frame, the refresh on a language change
// (also of hidden labels), the menu's interface template, and the language files themselves.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/render/Font.h"
#include "engine/ui/TextLabel.h"
#include "game/frame/Localization.h"
#include "game/frame/LocalizedText.h"

using namespace plumwick;
using Language = Localization::Language;

namespace {

class LocalizedTextTest : public GameFixture {
 protected:
  // Afterwards Game::Localization() is ready and speaks English, the device language set by the
  // fixture.
  void Boot() {
    engine.Scenes().LoadSceneNow("Initializing");
    Frames(3);
  }
  engine::TextLabel* Label(const std::string& name, const std::string& key, bool active = true) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    // Deactivated before the components are added, so that a hidden label never gets to start.
    o->SetActive(active);
    auto* label = o->AddComponent<engine::TextLabel>();
    label->SetText("(unset)");
    // The key is set only after the component exists, so it cannot be read while the component is
    // being added; the translation comes with the first frame.
    o->AddComponent<LocalizedText>()->locText = key;
    return label;
  }
};

TEST_F(LocalizedTextTest, ALabelShowsItsTranslationFromItsFirstFrameAndFollowsALanguageChange) {
  Boot();
  engine::TextLabel* play = Label("Play", "Menu.Play");
  engine::TextLabel* hidden = Label("Back", "game.back", false);
  engine::TextLabel* missing = Label("Missing", "Menu.NoSuchText");
  engine::SceneObject::Create("Bare")->AddComponent<LocalizedText>()->locText = "menu.play";  // no label: nothing
  EXPECT_EQ(play->Text(), "(unset)");
  Frames(1);
  EXPECT_EQ(play->Text(), "Play");
  EXPECT_EQ(missing->Text(), "menu.nosuchtext");
  EXPECT_EQ(hidden->Text(), "(unset)") << "a label that never showed has not started";

  Game::Localization()->ChangeLanguage(Language::Russian);
  // No frame runs in between: the change reaches the labels within the call.
  EXPECT_EQ(play->Text(), "Играть");
  EXPECT_EQ(hidden->Text(), "Назад") << "hidden labels change too";

  // The text set by hand serves as a marker: it survives until something translates the label
  // again.
  play->SetText("changed by hand");
  Game::Localization()->ChangeLanguage(Language::Russian);
  EXPECT_EQ(play->Text(), "changed by hand") << "the current language refreshes nothing";
  play->Owner().SetActive(false);
  play->Owner().SetActive(true);
  Frames(1);
  EXPECT_EQ(play->Text(), "changed by hand") << "re-enabling does not read again";

  Game::Localization()->ChangeLanguage(Language::Polish);
  EXPECT_EQ(play->Text(), "Graj");
}

TEST_F(LocalizedTextTest, TheMenuInterfaceShowsTheTitleAndTheParentsHintInTheChosenLanguage) {
  Boot();
  auto* menu = engine::Resources::Load<engine::SceneObject>("Interface/MenuCanvas");
  ASSERT_NE(menu, nullptr);
  // Load gives the template; the checks work on a copy of it, whose labels need one frame to
  // start.
  engine::SceneObject* canvas = engine::Instantiate(*menu);
  Frames(1);
  // Looks the label up anew on each call, with a path relative to the canvas, so the same path can
  // be read before and after a language change.
  auto text = [&](const std::string& path) {
    return canvas->GetTransform().Find(path)->Owner().GetComponent<engine::TextLabel>()->Text();
  };
  EXPECT_EQ(text("Title"), "Plumwick");
  EXPECT_EQ(text("ParentsButton/Label"), "For parents");
  EXPECT_EQ(text("ParentsButton/Hint"), "Hold for two seconds");
  Game::Localization()->ChangeLanguage(Language::Japanese);
  EXPECT_EQ(text("Title"), "プラムウィック");
  EXPECT_EQ(text("PlayHint"), "あそぶ");
}

// The game's own language files (the tests' content has a German file of its own).
std::map<std::string, std::string> ReadLanguage(const std::string& name) {
  // Reads straight from the source folder named by the macro, so the content roots of the tests
  // play no part.
  std::filesystem::path file = std::filesystem::path(PLUMWICK_SOURCE_CONTENT) / "resources/Localization" / (name + ".json");
  std::map<std::string, std::string> texts;
  // A missing file gives an empty map, so the test below reports each English key as missing
  // instead of stopping at an exception.
  if (!std::filesystem::exists(file)) return texts;
  nlohmann::json root = nlohmann::json::parse(engine::Resources::ReadFile(file));
  // A lambda cannot name itself, so it receives itself as its first argument. The return type is
  // spelled out because the recursive call needs it before it could be deduced.
  auto walk = [&](auto& self, const std::string& key, const nlohmann::json& node) -> void {
    if (node.is_object()) {
      // Nested keys are joined with dots: "Play" inside "Menu" becomes "Menu.Play". Case is kept,
      // so the comparison below is stricter than the lookup in the game, which ignores case.
      for (auto it = node.begin(); it != node.end(); ++it) self(self, key.empty() ? it.key() : key + "." + it.key(), *it);
    } else {
      texts[key] = node.is_string() ? node.get<std::string>() : node.dump();
    }
  };
  walk(walk, "", root);
  return texts;
}

TEST(LanguageFilesTest, EveryLanguageHasEveryEnglishTextAndAFontForIt) {
  std::map<std::string, std::string> english = ReadLanguage("English");
  // Guards against an empty or barely read English file, with which the comparisons below would
  // have little to compare.
  ASSERT_GT(english.size(), 30u);
  for (const char* language : {"English", "Russian", "Ukrainian", "German", "Japanese", "French", "Finnish", "Spanish", "Polish"}) {
    SCOPED_TRACE(language);
    std::map<std::string, std::string> texts = ReadLanguage(language);
    // Together with the check of the reverse direction below, this requires exactly the same set
    // of keys in each language.
    for (const auto& [key, value] : english) EXPECT_TRUE(texts.count(key)) << "missing " << key;
    for (const auto& [key, value] : texts) {
      EXPECT_TRUE(english.count(key)) << "not in English: " << key;
      EXPECT_FALSE(value.empty()) << key;
      // One of the two fonts has to cover the whole text alone. With 3 characters missing in one
      // and 0 in the other the result is 0; with 2 and 1 it is 1 and fails, even if the fonts
      // would complete each other.
      int missing = std::min(engine::Font::Main().CountMissing(value), engine::Font::Japanese().CountMissing(value));
      EXPECT_EQ(missing, 0) << key << ": " << value;
    }
  }
}

}  // namespace
