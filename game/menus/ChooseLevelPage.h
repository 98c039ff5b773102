// ChooseLevelPage: the level chooser, the menu's first page. A horizontally scrolling strip holds
// one icon per level (objects "Level1", "Level2", ... under the strip's content); tapping one
// saves its number (and with it the puzzle switch) and starts the level. The page also carries
// the switch that skips the puzzle phase and the link to the game's store page, and scrolls
// back to the level chosen last whenever it is shown.
//
// Notes
// - Icons are laid out left to right by their anchored x, anchored at the content's left edge.
//   When the page is first built, an icon whose level scene the content does not hold is removed
//   and the icons left are laid out again _iconSpacing apart from the first one, the strip's
//   content fitted to them: every icon starts a level that exists, and none lies out of reach.
// - The scroll back puts the icon in the middle of an 800-unit wide strip:
//   normalized x = (icon's x - 400) / (content width - 800). A last level without an icon (a new
//   save has 0), or content no wider than the strip (a single icon), leaves the strip where it is.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "game/menus/PopupPage.h"

namespace plumwick {

class ChooseLevelPage : public PopupPage {
 public:
  // The link to the game's store page: "market://details?id=" + the application identifier.
  static std::string StorePageLink();

  void Show(bool isNew) override;
  // Starts a level; the icons call it.
  void OnChooseLevel(int32_t curLevel);
  // On: the puzzle phase of levels is skipped (saved with the next save).
  void PuzzleModeSwitch(bool flag);
  // Opens the store page.
  void LeaveFeedback();

  engine::ScrollRect* LevelScrollRect() const { return _levelScrollRect.Get(); }

  static void Describe(engine::TypeDescription<ChooseLevelPage>& t) {
    t.Base<PopupPage>();
    t.Field("_swithPuzzleToggle", &ChooseLevelPage::_swithPuzzleToggle);
    t.Field("_levelScrollRect", &ChooseLevelPage::_levelScrollRect);
    t.Field("_iconSpacing", &ChooseLevelPage::_iconSpacing);
  }

 protected:
  void OnCreate() override;

 private:
  void KeepPlayableIcons();
  void ScrollToLastLevel();

  engine::Ref<engine::Toggle> _swithPuzzleToggle;
  engine::Ref<engine::ScrollRect> _levelScrollRect;
  float _iconSpacing = 360.0f;
};

}  // namespace plumwick
