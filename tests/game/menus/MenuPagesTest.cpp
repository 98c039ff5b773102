// The menu scene as a child and a parent meet it: the state it sets, the parents' hold, the
// language page, the more-games button and the links the buttons open.
#include "tests/game/frame/GameFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/MusicManager.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "engine/services/LinkOpener.h"
#include "engine/ui/TextLabel.h"
#include "game/frame/Config.h"
#include "game/frame/StateManager.h"
#include "game/frame/UserPref.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "game/menus/ChooseLevelPage.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/LanguagePage.h"
#include "game/menus/LevelIcon.h"
#include "game/menus/MenuRoot.h"
#include "game/menus/ParentPage.h"
#include "game/menus/ParentsButton.h"
#include "game/menus/TryMoreButton.h"

using namespace plumwick;

namespace {

class MenuPagesTest : public GameFixture {
 protected:
  MenuPagesTest() { engine::LinkOpener::ClearRecorded(); }
  ~MenuPagesTest() override {
    engine::LinkOpener::ClearRecorded();
    engine::LinkOpener::SetHasStore(false);
  }

  // Boots the services, then opens the menu scene as the menu state would.
  void OpenMenu(int playCount = 1) {
    engine.Scenes().LoadSceneNow("Initializing");
    Frames(3);
    // Written between the boot and the menu, so the scene's objects find the count when they
    // start.
    Game::UserPref()->Data().playCount = playCount;
    // Gives the menu a different state to replace, so a test can see when it sets its own.
    Game::SetCurrentState(States::Logo);
    engine.Scenes().LoadSceneNow("Menu");
  }
  MainMenuPages& Pages() { return *Game::MenuRoot()->Pages(); }
  template <class T>
  T* Find() {
    // Includes inactive objects, so a button that is hidden on purpose is still found and its
    // state can be checked.
    auto all = engine::FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.front();
  }
  // The path is relative to the page and must lead to an object with a text label.
  std::string Text(PopupPage* page, const std::string& path) {
    return page->GetTransform().Find(path)->Owner().GetComponent<engine::TextLabel>()->Text();
  }
  std::string SavedFile() { return testing_support::ReadFile(Game::UserPref()->FilePath()); }
};

TEST_F(MenuPagesTest, TheMenuOpensTheChooserAndIsTheCurrentStateFromItsFirstFrame) {
  OpenMenu();
  ASSERT_NE(Game::MenuRoot(), nullptr);
  EXPECT_TRUE(Pages().ChooseLevel()->IsOpened());
  EXPECT_FALSE(Pages().Parent()->Owner().ActiveSelf());
  EXPECT_FALSE(Pages().Language()->Owner().ActiveSelf());
  // No frame has run since the load, so the state is still the one OpenMenu wrote.
  EXPECT_EQ(Game::CurrentState(), States::Logo) << "set before the first frame, not on creation";
  Frames(1);
  EXPECT_EQ(Game::CurrentState(), States::Menu);
}

TEST_F(MenuPagesTest, TheParentsHoldOpensAtTwoSecondsWithTheFingerDownAndNotBefore) {
  OpenMenu();
  Frames(1);
  auto* button = Find<ParentsButton>();
  ASSERT_NE(button, nullptr);
  auto* progress = button->Owner().GetComponent<engine::Animator>();
  button->OnPressStart();
  EXPECT_TRUE(progress->IsInState("ParentButton_Progress"));
  Frames(95);  // 1.9 s
  EXPECT_FALSE(Pages().Parent()->IsOpened());
  button->OnPressFinish();
  EXPECT_TRUE(progress->IsInState("ParentButton_Empty"));
  // Brings the time since the press to 115 frames, or 2.3 s. A hold that ignored the release would
  // have opened the page by now.
  Frames(20);
  EXPECT_FALSE(Pages().Parent()->IsOpened()) << "a release before two seconds opens nothing";

  button->OnPressStart();
  Frames(60);
  // Without the restart the hold would total 60 + 95 = 155 frames, or 3.1 s, and the page would be
  // open at the next check. Counted from this press it is only 1.9 s.
  button->OnPressStart();  // a new press starts from zero
  Frames(95);
  EXPECT_FALSE(Pages().Parent()->IsOpened());
  Frames(5);  // 2 s since the last press, the finger still down
  EXPECT_TRUE(Pages().Parent()->IsOpened());
  // The progress picture empties by itself when the page opens, with no release needed.
  EXPECT_TRUE(progress->IsInState("ParentButton_Empty"));
  EXPECT_TRUE(Pages().Window()->HasPrevPage()) << "on top of the chooser";
}

TEST_F(MenuPagesTest, ChoosingTheActiveLanguageOnlyGoesBackAndSavesNothing) {
  OpenMenu();
  Frames(1);
  Pages().Parent()->Open();
  Pages().Language()->Open();
  ASSERT_EQ(Game::UserPref()->Data().curLang, 0);
  // The change lives in memory alone. Any save, for whatever reason, would write it and make the
  // file differ from the copy taken next.
  Game::UserPref()->Data().skipPuzzle = true;  // an unsaved change shows whether a save happened
  const std::string before = SavedFile();
  Pages().Language()->OnChangeLanguage(0);
  EXPECT_TRUE(Pages().Parent()->IsOpened());
  EXPECT_EQ(SavedFile(), before);
  Frames(1);
  EXPECT_EQ(Text(Pages().Parent(), "Panel/Title"), "For parents");
}

TEST_F(MenuPagesTest, ALanguageChangeRelabelsHiddenPagesSavesAndShowsTheNewFlag) {
  OpenMenu();
  Frames(1);
  Pages().Parent()->Open();
  Frames(1);
  Pages().Language()->Open();
  Pages().Language()->OnChangeLanguage(static_cast<int>(Localization::Language::Russian));
  // No frame runs between the change and these checks, so hidden pages must be relabelled at once
  // and not when they are next shown.
  EXPECT_EQ(Text(Pages().ChooseLevel(), "Title"), "Пламвик") << "the chooser, hidden below, is relabelled";
  EXPECT_EQ(Text(Pages().Parent(), "Panel/Title"), "Для родителей");
  // The file holds the language as its number, which is 3 for Russian.
  EXPECT_NE(SavedFile().find("\"curLang\":3"), std::string::npos);
  auto* flag = Pages().Parent()->GetTransform().Find("Panel/Language/Flag")->Owner().GetComponent<engine::UiImage>();
  ASSERT_NE(flag->GetTexture(), nullptr);
  EXPECT_NE(flag->GetTexture()->Name().find("Russian"), std::string::npos);
}

TEST_F(MenuPagesTest, TheMoreGamesButtonShowsFromTheThirdStartWhereTheStoreIs) {
  engine::LinkOpener::SetHasStore(true);
  for (int starts : {1, 2, 3, 4}) {
    SCOPED_TRACE(starts);
    Game::ResetForTests();
    OpenMenu(starts);
    Frames(1);
    auto* more = Find<TryMoreButton>();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->Owner().ActiveSelf(), starts >= 3);
  }
}

TEST_F(MenuPagesTest, WhereTheStoreIsTheHeldButtonsOpenTheStorePageAndTheMoreAppsLink) {
  engine::LinkOpener::SetHasStore(true);
  OpenMenu(3);
  Frames(1);
  const std::string store = "market://details?id=" + engine::Application::Identifier();
  Pages().Parent()->Open();
  Frames(1);
  EXPECT_TRUE(Pages().Parent()->GetTransform().Find("Panel/Language/Rate")->Owner().ActiveSelf());
  Pages().Parent()->OnRate();
  Pages().Parent()->OnBack();
  auto* more = Find<TryMoreButton>();
  ASSERT_TRUE(more->Owner().ActiveInHierarchy());
  more->OnPressStart();
  Frames(99);
  EXPECT_EQ(engine::LinkOpener::Recorded().size(), 1u) << "not before the hold is complete";
  Frames(2);
  EXPECT_EQ(engine::LinkOpener::Recorded(), (std::vector<std::string>{store, Game::Config()->GetTryMoreLink()}));
  EXPECT_EQ(Count("Link recorded, not opened: "), 2);
}

// The desktop and the browser page: no store, so neither the rating nor the more-games link is offered.
TEST_F(MenuPagesTest, WithoutAStoreNoStoreLinkIsOffered) {
  OpenMenu(5);
  Frames(1);
  EXPECT_FALSE(Find<TryMoreButton>()->Owner().ActiveSelf());
  Pages().Parent()->Open();
  Frames(1);
  EXPECT_FALSE(Pages().Parent()->GetTransform().Find("Panel/Language/Rate")->Owner().ActiveSelf());
  EXPECT_EQ(Pages().ChooseLevel()->GetTransform().Find("Store"), nullptr) << "no store star in the child's top bar";
  EXPECT_EQ(Pages().ChooseLevel()->GetTransform().Find("PuzzleSwitch"), nullptr);
}

// Every parents' switch is written to the save file the moment it flips; showing the page writes nothing.
TEST_F(MenuPagesTest, EachParentsSwitchSavesAtOnce) {
  struct Case {
    const char* row;
    const char* member;
  };
  OpenMenu();
  Frames(1);
  Pages().Parent()->Open();
  Frames(1);
  for (Case c : {Case{"SkipPuzzle", "skipPuzzle"}, Case{"BigPieces", "smallPuzzle"}, Case{"LiteDrag", "liteDrag"},
                 Case{"Music", "musicOn"}, Case{"Sounds", "soundsOn"}, Case{"Adverts", "showAdverts"}}) {
    SCOPED_TRACE(c.row);
    auto* toggle = Pages().Parent()->GetTransform().Find(std::string("Panel/") + c.row + "/Switch")->Owner().GetComponent<engine::Toggle>();
    ASSERT_NE(toggle, nullptr);
    const bool was = toggle->IsOn();
    toggle->SetIsOn(!was);
    const auto saved = nlohmann::json::parse(SavedFile());
    EXPECT_EQ(saved[c.member], !was);
  }
  const std::string before = SavedFile();
  Pages().Parent()->OnBack();
  Pages().Parent()->Open();
  Frames(1);
  EXPECT_EQ(SavedFile(), before);
}

TEST_F(MenuPagesTest, TheMusicAndSoundSwitchesSilenceTheirGroupAtOnce) {
  OpenMenu();
  Frames(1);
  Pages().Parent()->MusicSwitch(false);
  EXPECT_EQ(engine::AudioSource::GroupVolume(engine::AudioSource::Group::Music), 0.0f);
  EXPECT_EQ(engine::AudioSource::GroupVolume(engine::AudioSource::Group::Effects), 1.0f);
  ASSERT_NE(Game::Music(), nullptr);
  EXPECT_EQ(Game::Music()->Source()->GetGroup(), engine::AudioSource::Group::Music);
  Pages().Parent()->SoundsSwitch(false);
  EXPECT_EQ(engine::AudioSource::GroupVolume(engine::AudioSource::Group::Effects), 0.0f);
  Pages().Parent()->MusicSwitch(true);
  EXPECT_EQ(engine::AudioSource::GroupVolume(engine::AudioSource::Group::Music), 1.0f);
}

// The menu scene with the icons of levels 99 (no such scene), 2 and 3 (scenes of their own).
class ChooserIconsTest : public MenuPagesTest {
 protected:
  // Builds a menu scene in the test's own folder from the game's real one, so changes to the real
  // icons carry over while number, levels and positions stay fixed.
  ChooserIconsTest() {
    const std::filesystem::path root = data.Path() / "content";
    std::filesystem::create_directories(root / "scenes");
    nlohmann::json menu = nlohmann::json::parse(testing_support::ReadFile(PLUMWICK_SOURCE_CONTENT "/scenes/Menu.json"));
    nlohmann::json* content = FindObject(menu["objects"], "Content");
    // A reference into the parsed scene: edits to the icons change menu itself, which is written
    // out at the end.
    nlohmann::json& icons = (*content)["children"];
    // Three icons made from the first two, however many levels the game's menu lists.
    icons.erase(icons.begin() + 2, icons.end());
    icons.push_back(icons[1]);
    for (int i = 0; i < 3; ++i) {
      // The three icons become levels 99, 2 and 3.
      const int level = i == 0 ? 99 : i + 1;
      const std::string name = "Level" + std::to_string(level);
      std::string text = icons[i].dump();
      for (const std::string old : {"Level1", "Level2"})
        for (size_t at = text.find(old); at != std::string::npos; at = text.find(old, at + name.size()))
          text.replace(at, old.size(), name);
      icons[i] = nlohmann::json::parse(text);
      // The index is a number and not text, so the renaming does not reach it. It is addressed by
      // the component's place in the list, which must match the real scene.
      icons[i]["components"][2]["_levelIndex"] = level;
      // Places the icons at 400, 760 and 1120.
      icons[i]["transform"]["anchoredPosition"] = {400 + 360 * i, 0};
      // All three share one picture, so no icon depends on a texture for its own level.
      icons[i]["children"][1]["children"][0]["components"][0]["texture"] = "Menu/Icons/Level1";
    }
    (*content)["transform"]["sizeDelta"] = {1520, 400};
    std::ofstream(root / "scenes/Menu.json") << menu.dump();
    for (const char* level : {"Level2", "Level3"})
      std::ofstream(root / "scenes" / (std::string(level) + ".json")) << R"({"objects": [{"name": "Level"}]})";
    roots = engine::Application::ContentRoots();
    // The test's folder goes first, so its menu scene is found before the game's; the other roots
    // still supply the rest.
    std::vector<std::filesystem::path> withMenu{root};
    withMenu.insert(withMenu.end(), roots.begin(), roots.end());
    engine::Application::SetContentRoots(withMenu);
  }
  ~ChooserIconsTest() override { engine::Application::SetContentRoots(roots); }

  // Searches depth first and gives null if no object has the name. The pointer leads into the
  // caller's document and is good only while the arrays around it are not resized.
  static nlohmann::json* FindObject(nlohmann::json& objects, const std::string& name) {
    for (auto& o : objects) {
      if (o["name"] == name) return &o;
      if (o.contains("children"))
        if (nlohmann::json* found = FindObject(o["children"], name)) return found;
    }
    return nullptr;
  }
  engine::ScrollRect& Strip() { return *Pages().ChooseLevel()->LevelScrollRect(); }

  std::vector<std::filesystem::path> roots;
};

TEST_F(ChooserIconsTest, AnIconWithoutItsLevelSceneIsLeftOutAndTheOthersCloseUp) {
  OpenMenu();
  Frames(1);
  engine::RectTransform* content = Strip().Content();
  ASSERT_EQ(content->ChildCount(), 2);
  EXPECT_EQ(content->Find("Level99"), nullptr);
  EXPECT_EQ(Count("[ChooseLevelPage] No scene \"Level99\": its icon is left out"), 1);
  auto x = [&](const char* name) { return dynamic_cast<engine::RectTransform*>(content->Find(name))->AnchoredPosition().x; };
  EXPECT_FLOAT_EQ(x("Level2"), 400);
  // Level3 moves from 1120 to 760, into the place Level2 gave up by moving to 400. The width is
  // then 760 + 400 = 1160.
  EXPECT_FLOAT_EQ(x("Level3"), 760);
  EXPECT_FLOAT_EQ(content->GetRect().width, 1160) << "as far past the last icon as before the first";
}

TEST_F(ChooserIconsTest, IconsThatAllHaveTheirScenesAreStillLaidOutSideBySideWithinTheContent) {
  // Every icon's level exists, but the list has a gap and its last icon lies past the content's
  // end (icons added for later levels): the strip must still reach every icon, with no hole.
  const std::filesystem::path file = data.Path() / "content/scenes/Menu.json";
  // Edits the scene that the constructor wrote; it has to be back on disk before OpenMenu loads
  // it.
  nlohmann::json menu = nlohmann::json::parse(testing_support::ReadFile(file));
  nlohmann::json& icons = (*FindObject(menu["objects"], "Content"))["children"];
  icons.erase(icons.begin());  // Level99
  icons[1]["transform"]["anchoredPosition"] = {3000, 0};
  std::ofstream(file) << menu.dump();
  OpenMenu();
  Frames(1);
  engine::RectTransform* content = Strip().Content();
  ASSERT_EQ(content->ChildCount(), 2);
  auto x = [&](const char* name) { return dynamic_cast<engine::RectTransform*>(content->Find(name))->AnchoredPosition().x; };
  EXPECT_FLOAT_EQ(x("Level2"), 760);
  // From 3000 the icon comes back to 760 + 360 = 1120. The first icon keeps its place at 760, so
  // the width is 1120 + 760 = 1880.
  EXPECT_FLOAT_EQ(x("Level3"), 1120) << "next to the one before it";
  EXPECT_FLOAT_EQ(content->GetRect().width, 1880) << "as far past the last icon as before the first";
}

// The puzzle switch lives on the parents' page only (a child's tap in the top bar cannot flip it).
TEST_F(ChooserIconsTest, BackFromTheParentsPageTheChooserScrollsBackToTheLastLevel) {
  engine.Scenes().LoadSceneNow("Initializing");
  Frames(3);
  Game::UserPref()->Data().levelRectPosition = 3.7f;  // the level number, truncated
  engine.Scenes().LoadSceneNow("Menu");
  Frames(1);
  EXPECT_FLOAT_EQ(Strip().HorizontalNormalizedPosition(), 1) << "Level3 in the middle";

  Pages().Parent()->Open();
  Frames(1);
  Pages().Parent()->GetTransform().Find("Panel/SkipPuzzle/Switch")->Owner().GetComponent<engine::Toggle>()->SetIsOn(true);
  EXPECT_TRUE(Game::UserPref()->Data().skipPuzzle);
  Strip().SetHorizontalNormalizedPosition(0);
  Pages().Parent()->OnBack();
  EXPECT_TRUE(Pages().ChooseLevel()->IsOpened());
  EXPECT_FLOAT_EQ(Strip().HorizontalNormalizedPosition(), 1);
}

TEST_F(ChooserIconsTest, ChoosingALevelSavesItAndTheSwitchAndSwitchesToTheGameState) {
  OpenMenu();
  Frames(1);
  Pages().ChooseLevel()->PuzzleModeSwitch(true);
  auto* icon = Strip().Content()->Find("Level3")->Owner().GetComponent<LevelIcon>();
  icon->OnChooseLevel();
  // Read from the file, so both the level and the switch must have been saved by the time the
  // choice returns.
  nlohmann::json saved = nlohmann::json::parse(SavedFile());
  EXPECT_EQ(saved["levelRectPosition"], 3.0);
  EXPECT_EQ(saved["skipPuzzle"], true);
  ASSERT_TRUE(Game::States()->IsSpaceState());
  // The two log lines must be neighbours. If both were missing, the comparison would be -1 against
  // -2 and still fail.
  EXPECT_EQ(IndexOf("[ChooseLevelPage] Strip at "), IndexOf(" to Game") - 1) << "the strip's place is logged just before the switch";
}

}  // namespace

namespace {

// Through the touch path: a second finger that presses and lifts on the held button, or
// anywhere, neither restarts nor cancels the first finger's hold.
TEST_F(MenuPagesTest, ASecondFingerNeitherRestartsNorCancelsTheParentsHold) {
  engine::Input::Reset();
  engine::InputSystem::Install();
  OpenMenu();
  Frames(1);
  auto* button = Find<ParentsButton>();
  ASSERT_NE(button, nullptr);
  const auto corners = engine::RectTransform::Of(button->Owner())->GetWorldCorners();
  const engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  engine::Input::Queue({1, at, engine::FingerAction::Down});
  Frames(50);  // 1 s
  engine::Input::Queue({2, at, engine::FingerAction::Down});
  Frames(5);
  engine::Input::Queue({2, at, engine::FingerAction::Up});
  Frames(40);
  EXPECT_FALSE(Pages().Parent()->IsOpened());
  Frames(10);  // 2 s since finger 1 went down
  EXPECT_TRUE(Pages().Parent()->IsOpened()) << "the first finger's hold went on";
  engine::Input::Queue({1, at, engine::FingerAction::Up});
  Frames(1);
  engine::Input::Reset();
}

}  // namespace
