// The page window's history: opening, opening as the only page, going back, and what is shown.
#include "tests/game/frame/GameFixture.h"
#include "engine/core/SceneObject.h"
#include "game/menus/PopupPage.h"
#include "game/menus/PopupWindow.h"

using namespace plumwick;

namespace {

// A page that counts how it was shown.
class CountingPage : public PopupPage {
 public:
  // The two show counters are split by the isNew flag, so a test can tell a fresh opening from a
  // return to a page lower in the history.
  int shownNew = 0, shownAgain = 0, hidden = 0;
  bool failShow = false;
  void Show(bool isNew) override {
    // The base class runs and the counter rises before the throw below, so a failing page has
    // already been shown and counted when the exception leaves it.
    PopupPage::Show(isNew);
    (isNew ? shownNew : shownAgain) += 1;
    if (failShow) throw std::runtime_error("broken page");
  }
  void Hide() override {
    PopupPage::Hide();
    ++hidden;
  }
};

class PopupWindowTest : public GameFixture {
 protected:
  PopupWindowTest() {
    engine::SceneObject* root = engine::SceneObject::Create("Window");
    engine::SceneObject* pages = engine::SceneObject::Create("Pages");
    pages->GetTransform().SetParent(&root->GetTransform());
    for (const char* name : {"A", "B", "C"}) {
      engine::SceneObject* o = engine::SceneObject::Create(name);
      o->GetTransform().SetParent(&pages->GetTransform());
      // The letter gives the index: 'B' - 'A' is 1, so page[1] is the object named B.
      page[name[0] - 'A'] = o->AddComponent<CountingPage>();
    }
    // A child without a page component lies among the pages, so hiding and wiring must cope with
    // children that have no PopupPage.
    engine::SceneObject::Create("NotAPage")->GetTransform().SetParent(&pages->GetTransform());
    // The window is made last, as a scene makes it: its creation hides the pages and wires them.
    root->SetActive(false);
    // The component is added while its object is inactive, so its creation waits for
    // SetActive(true). The container must be set in between, or creation would find no pages to
    // hide and wire.
    window = root->AddComponent<PopupWindow>();
    window->SetPagesContainerForTests(&pages->GetTransform());
    root->SetActive(true);
  }
  bool Visible(int i) const { return page[i]->Owner().ActiveSelf(); }

  PopupWindow* window = nullptr;
  CountingPage* page[3] = {};
};

TEST_F(PopupWindowTest, CreationHidesEveryChildAndTellsThePagesTheirWindow) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Visible(i));
    EXPECT_EQ(page[i]->ParentWindow(), window);
  }
  EXPECT_FALSE(window->Opened());
  EXPECT_FALSE(window->HasPrevPage());
}

TEST_F(PopupWindowTest, OpenOpenGoBackGoBackLeavesTheWindowEmpty) {
  page[0]->Open();
  EXPECT_TRUE(page[0]->IsOpened());
  EXPECT_FALSE(window->HasPrevPage());
  page[0]->Open();  // already current: nothing
  EXPECT_EQ(page[0]->shownNew, 1);
  EXPECT_EQ(page[0]->hidden, 0);
  page[1]->Open();
  EXPECT_TRUE(window->HasPrevPage());
  EXPECT_FALSE(Visible(0));
  EXPECT_TRUE(Visible(1));

  // The history is A, B here. Going back takes B off and shows A with isNew false, so shownNew of
  // A stays at 1.
  page[1]->GoBack();
  EXPECT_EQ(page[1]->hidden, 1);
  EXPECT_FALSE(Visible(1));
  EXPECT_EQ(page[0]->shownAgain, 1) << "the page below shows again as not new";
  EXPECT_TRUE(Visible(0));
  EXPECT_TRUE(page[0]->IsOpened());

  // Only A is left, so this empties the history and no page takes its place.
  window->GoBack();
  EXPECT_FALSE(window->Opened());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Visible(i));
  EXPECT_THROW(window->GoBack(), std::logic_error) << "going back needs a current page";
}

TEST_F(PopupWindowTest, OpeningAsTheOnlyPageReplacesTheHistory) {
  page[0]->Open();
  page[2]->Open();
  // The history is A, C before this call. Only C, the page on top, is hidden now; A has been out
  // of sight since C opened.
  page[1]->OpenNew();
  EXPECT_EQ(window->History(), (std::vector<PopupPage*>{page[1]}));
  EXPECT_EQ(page[2]->hidden, 1);
  EXPECT_EQ(page[1]->shownNew, 1);
  EXPECT_TRUE(Visible(1));
  EXPECT_FALSE(Visible(0));

  page[1]->OpenNew();  // the current page again: still the only one, not shown again
  EXPECT_EQ(window->History(), (std::vector<PopupPage*>{page[1]}));
  EXPECT_EQ(page[1]->shownNew, 1);
  EXPECT_EQ(page[1]->hidden, 0);
}

// The window catches what Show throws and logs it with the page's name and the exception's text.
// The entry is not rolled back, so the broken page remains the current one.
TEST_F(PopupWindowTest, APageThatFailsToShowAsTheOnlyPageIsLoggedAndStaysInTheHistory) {
  page[0]->failShow = true;
  EXPECT_NO_THROW(page[0]->OpenNew());
  EXPECT_EQ(window->CurrentPage(), page[0]);
  EXPECT_EQ(Count("[PopupWindow] Exception while showing \"A\": broken page"), 1);
}

}  // namespace
