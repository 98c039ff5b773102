// Every text of the menu and of the game's interface fits its rectangle in each of the nine
// languages, laid out with the real fonts at the size it has on the screen: the menu's pages (the
// parents' page and the language page among them, hidden or not) and the game scene's pause
// screen, final panel and the name on it, which is every animal's name in turn. A text wider or
// taller than its rectangle would be clipped by its panel or run over its neighbours.
#include "tests/game/frame/GameFixture.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/frame/AppStates.h"
#include "game/frame/GameManager.h"
#include "game/frame/Localization.h"
#include "game/frame/LocalizedText.h"
#include "game/frame/PreloaderController.h"
#include "game/frame/StateManager.h"
#include "game/frame/UserPref.h"
#include "game/level/IngameUI.h"
#include "game/level/SpaceRoot.h"

using namespace plumwick;

namespace {

using Language = Localization::Language;

struct Screen {
  int width, height;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// The path of an object from its scene's root, for the messages.
std::string PathOf(const engine::SceneObject& object) {
  std::string path = object.Name();
  for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    path = t->Owner().Name() + "/" + path;
  return path;
}

// What does not fit: the label's text, its size on the screen and its rectangle's, or empty.
std::string Misfit(const engine::TextLabel& label) {
  const engine::RenderedText text = label.Render();
  const engine::RectTransform* rt = label.GetRectTransform();
  const engine::Canvas* canvas = engine::Canvas::RootOf(label.Owner());
  if (!rt || !canvas || label.Text().empty()) return {};
  const engine::Vector3 scale = rt->LossyScale();
  const float perUnit = canvas->PixelsPerUnit();
  const float width = rt->GetRect().width * std::fabs(scale.x) * perUnit;
  const float height = rt->GetRect().height * std::fabs(scale.y) * perUnit;
  if (text.width <= width + 1 && text.height <= height + 1) return {};
  std::ostringstream out;
  out << PathOf(label.Owner()) << " \"" << label.Text() << "\": " << text.width << "x" << text.height
      << " px in a rectangle of " << std::lround(width) << "x" << std::lround(height) << " px";
  return out.str();
}

class TextFit : public GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  // The game's own content only: the test content has language files of its own.
  TextFit() : _roots(engine::Application::ContentRoots()) {
    engine::Application::SetContentRoots({PLUMWICK_BUILD_CONTENT, PLUMWICK_SOURCE_CONTENT});
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    engine.Scenes().LoadSceneNow("Initializing");
    for (int i = 0; i < 100 && ActiveScene() != "Logo"; ++i) Frames(1);
  }
  ~TextFit() override {
    engine.Shutdown();
    engine::Application::SetContentRoots(_roots);
  }

  // Every label below the scene's roots, hidden ones included.
  static std::vector<engine::TextLabel*> Labels() { return engine::FindObjectsOfType<engine::TextLabel>(true); }

  // In each language: every localized text set again, then `check` for whatever else it must do.
  std::vector<std::string> Misfits(const std::function<void(const std::string&, std::vector<std::string>&)>& check = {}) {
    std::vector<std::string> misfits;
    for (int l = 0; l < static_cast<int>(Language::Count); ++l) {
      const char* language = Localization::LanguageName(static_cast<Language>(l));
      Game::Localization()->Setup(language);
      for (LocalizedText* text : engine::FindObjectsOfType<LocalizedText>(true)) text->UpdateText();
      for (engine::TextLabel* label : Labels())
        if (std::string m = Misfit(*label); !m.empty()) misfits.push_back(std::string(language) + ": " + m);
      if (check) check(language, misfits);
    }
    return misfits;
  }

  static std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }

 private:
  std::vector<std::filesystem::path> _roots;
};

TEST_P(TextFit, EveryTextOfTheMenuFitsInEveryLanguage) {
  engine.Scenes().LoadSceneNow("Menu");
  Frames(2);
  ASSERT_GT(Labels().size(), 5u);
  ASSERT_GT(engine::FindObjectsOfType<LocalizedText>(true).size(), 5u);
  const std::vector<std::string> misfits = Misfits();
  EXPECT_TRUE(misfits.empty()) << Join(misfits);
}

TEST_P(TextFit, EveryTextOfTheGameInterfaceAndEveryAnimalsNameFitInEveryLanguage) {
  Game::UserPref()->Data().skipPuzzle = true;
  Game::States()->SetActiveState(std::make_shared<GameState>(1));
  for (int i = 0; i < 400 && !(Game::SpaceRoot() && Game::SpaceRoot()->Level() && !Game::Manager()->IsSceneLoading());
       ++i)
    Frames(1);
  ASSERT_NE(Game::SpaceRoot(), nullptr);
  IngameUI* ui = Game::SpaceRoot()->IngameMenu();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->FinalText(), nullptr);
  const std::vector<std::string> animals = {"Cat", "Dog", "Cow", "Pig", "Horse", "Sheep", "Goat", "Duck",
                                            "Hen", "Frog", "Rabbit", "Hedgehog", "Fox", "Bear", "Wolf", "Owl",
                                            "Squirrel", "Mouse", "Fish", "Turtle", "Elephant", "Lion", "Giraffe",
                                            "Monkey"};
  int named = 0;
  const std::vector<std::string> misfits = Misfits([&](const std::string& language, std::vector<std::string>& out) {
    for (const std::string& animal : animals) {
      const std::string name = Game::Localization()->Localize("Animals." + animal);
      ui->FinalText()->SetText(name);
      ++named;
      if (std::string m = Misfit(*ui->FinalText()); !m.empty())
        out.push_back(language + ": the name of the " + animal + ": " + m);
    }
    ui->FinalText()->SetText("");  // the names are checked here, not with the other labels
  });
  EXPECT_EQ(named, 9 * static_cast<int>(animals.size()));
  EXPECT_TRUE(misfits.empty()) << Join(misfits);
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFit, ::testing::Values(Screen{1280, 720}, Screen{800, 1280}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
