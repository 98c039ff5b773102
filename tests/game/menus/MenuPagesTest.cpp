// The menu scene as a child and a parent meet it: the state it sets, the parents' hold, the
// language page, the more-games button and the links the buttons open.
#include "tests/game/frame/GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "engine/services/LinkOpener.h"
#include "engine/ui/TextLabel.h"
#include "game/frame/Config.h"
#include "game/frame/UserPref.h"
#include "game/menus/LanguagePage.h"
#include "game/menus/MenuRoot.h"
#include "game/menus/ParentPage.h"
#include "game/menus/ParentsButton.h"
#include "game/menus/TryMoreButton.h"

using namespace plumwick;

namespace {

class MenuPagesTest : public GameFixture {
 protected:
  MenuPagesTest() { engine::LinkOpener::ClearRecorded(); }
  ~MenuPagesTest() override { engine::LinkOpener::ClearRecorded(); }

  // Boots the services, then opens the menu scene as the menu state would.
  void OpenMenu(int playCount = 1) {
    engine.Scenes().LoadSceneNow("Initializing");
    Frames(3);
    Game::UserPref()->Data().playCount = playCount;
    Game::SetCurrentState(States::Logo);
    engine.Scenes().LoadSceneNow("Menu");
  }
  MainMenuPages& Pages() { return *Game::MenuRoot()->Pages(); }
  template <class T>
  T* Find() {
    auto all = engine::FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.front();
  }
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
  Frames(20);
  EXPECT_FALSE(Pages().Parent()->IsOpened()) << "a release before two seconds opens nothing";

  button->OnPressStart();
  Frames(60);
  button->OnPressStart();  // a new press starts from zero
  Frames(95);
  EXPECT_FALSE(Pages().Parent()->IsOpened());
  Frames(5);  // 2 s since the last press, the finger still down
  EXPECT_TRUE(Pages().Parent()->IsOpened());
  EXPECT_TRUE(progress->IsInState("ParentButton_Empty"));
  EXPECT_TRUE(Pages().Window()->HasPrevPage()) << "on top of the chooser";
}

TEST_F(MenuPagesTest, ChoosingTheActiveLanguageOnlyGoesBackAndSavesNothing) {
  OpenMenu();
  Frames(1);
  Pages().Parent()->Open();
  Pages().Language()->Open();
  ASSERT_EQ(Game::UserPref()->Data().curLang, 0);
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
  EXPECT_EQ(Text(Pages().ChooseLevel(), "Title"), "Пламвик") << "the chooser, hidden below, is relabelled";
  EXPECT_EQ(Text(Pages().Parent(), "Panel/Title"), "Для родителей");
  EXPECT_NE(SavedFile().find("\"curLang\":3"), std::string::npos);
  auto* flag = Pages().Parent()->GetTransform().Find("Panel/Language/Flag")->Owner().GetComponent<engine::UiImage>();
  ASSERT_NE(flag->GetTexture(), nullptr);
  EXPECT_NE(flag->GetTexture()->Name().find("Russian"), std::string::npos);
}

TEST_F(MenuPagesTest, TheMoreGamesButtonShowsFromTheThirdStart) {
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

TEST_F(MenuPagesTest, OnlyTheStorePageAndTheMoreAppsLinkOpen) {
  OpenMenu(3);
  Frames(1);
  const std::string store = "market://details?id=" + engine::Application::Identifier();
  Pages().ChooseLevel()->LeaveFeedback();
  Pages().Parent()->OnRate();
  auto* more = Find<TryMoreButton>();
  more->OnPressStart();
  Frames(99);
  EXPECT_EQ(engine::LinkOpener::Recorded().size(), 2u) << "not before the hold is complete";
  Frames(2);
  EXPECT_EQ(engine::LinkOpener::Recorded(),
            (std::vector<std::string>{store, store, Game::Config()->GetTryMoreLink()}));
  EXPECT_EQ(Count("Link recorded, not opened: "), 3);
}

}  // namespace
