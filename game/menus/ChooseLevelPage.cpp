/*
 * Builds the strip of level icons once and then serves each visit to the chooser. Creation drops
 * icons without a scene and spaces out the rest; showing the page copies the saved puzzle switch
 * into the toggle and scrolls to the saved level. Choosing a level writes its number to the same
 * save record that the next scroll reads, then hands control to a new game state.
 */
#include "game/menus/ChooseLevelPage.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneReader.h"
#include "engine/services/LinkOpener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMethods.h"
#include "game/audio/MusicManager.h"
#include "game/frame/AppStates.h"
#include "game/frame/Game.h"
#include "game/frame/StateManager.h"
#include "game/frame/UserPref.h"
#include "game/level/GiftManager.h"
#include "game/menus/LevelIcon.h"

namespace plumwick {

namespace {
// The strip's width in interface units that the scroll back centres an icon in.
constexpr float kStripWidth = 800.0f;
}  // namespace

std::string ChooseLevelPage::StorePageLink() { return "market://details?id=" + engine::Application::Identifier(); }

void ChooseLevelPage::OnCreate() { KeepPlayableIcons(); }

void ChooseLevelPage::KeepPlayableIcons() {
  if (!_levelScrollRect || !_levelScrollRect->Content()) return;
  engine::RectTransform* content = _levelScrollRect->Content();
  std::vector<engine::RectTransform*> kept;
  std::vector<engine::SceneObject*> dropped;
  float firstX = -1;
  for (engine::Transform* child : content->Children()) {
    auto* rect = dynamic_cast<engine::RectTransform*>(child);
    LevelIcon* icon = child->Owner().GetComponent<LevelIcon>();
    if (!rect || !icon) continue;
    // The first icon in child order sets the origin even if it is dropped below, so the strip
    // keeps its left margin. A negative value means not set yet.
    if (firstX < 0) firstX = rect->AnchoredPosition().x;
    if (engine::SceneReader::SceneFile("Level" + std::to_string(icon->LevelIndex())).empty()) {
      engine::Log::Info("[ChooseLevelPage] No scene \"Level" + std::to_string(icon->LevelIndex()) +
                        "\": its icon is left out");
      // Only collected here and destroyed after the loop, so that the child list does not change
      // while it is being walked.
      dropped.push_back(&child->Owner());
    } else {
      kept.push_back(rect);
    }
  }
  // Laid out again even when none is dropped: icons listed with gaps or past the content's end
  // (added for later levels) would otherwise leave holes in the strip or lie out of its reach.
  for (engine::SceneObject* object : dropped) engine::DestroyImmediate(object);
  for (size_t i = 0; i < kept.size(); ++i)
    kept[i]->SetAnchoredPosition({firstX + _iconSpacing * static_cast<float>(i), kept[i]->AnchoredPosition().y});
  // The content reaches as far past the last icon as it starts before the first.
  const float lastX = kept.empty() ? firstX : firstX + _iconSpacing * static_cast<float>(kept.size() - 1);
  // With a first x of 200, a spacing of 360 and three icons kept, they stand at 200, 560 and 920,
  // and the content becomes 920 + 200 = 1120 wide.
  content->SetSizeDelta({lastX + firstX, content->SizeDelta().y});
}

void ChooseLevelPage::Show(bool isNew) {
  PopupPage::Show(isNew);
  if (_swithPuzzleToggle) _swithPuzzleToggle->SetIsOn(Game::UserPref()->Data().skipPuzzle);
  ScrollToLastLevel();
}

void ChooseLevelPage::ScrollToLastLevel() {
  if (!_levelScrollRect || !_levelScrollRect->Content()) return;
  engine::RectTransform* content = _levelScrollRect->Content();
  // The save holds the level number as a float, so 3.0 becomes 3 and looks up the child "Level3".
  const int level = static_cast<int>(std::trunc(Game::UserPref()->Data().levelRectPosition));
  engine::Transform* found = content->Find("Level" + std::to_string(level));
  auto* icon = dynamic_cast<engine::RectTransform*>(found);
  if (!icon) return;
  const float x = icon->AnchoredPosition().x;
  const float w = content->GetRect().width;
  // This also keeps the divisor below above zero; at a width of exactly 800 it would be 0.
  if (w <= kStripWidth) return;  // the whole content fits: there is nothing to scroll
  // For content 1120 wide, the icon at 560 gives (560 - 400) / (1120 - 800) = 0.5, the middle of
  // the scroll range. The vertical position is passed back unchanged.
  _levelScrollRect->SetNormalizedPosition(
      {(x - kStripWidth / 2) / (w - kStripWidth), _levelScrollRect->VerticalNormalizedPosition()});
}

void ChooseLevelPage::OnChooseLevel(int32_t curLevel) {
  if (_levelScrollRect)
    engine::Log::Info("[ChooseLevelPage] Strip at " + std::to_string(_levelScrollRect->HorizontalNormalizedPosition()));
  // A level that is not open leaves the save, the state and the music untouched.
  if (!GiftManager::Instance()->IsLevelOpen(curLevel)) return;
  // Must be set before Save, or the stored record would still name the level chosen earlier.
  Game::UserPref()->Data().levelRectPosition = static_cast<float>(curLevel);
  Game::UserPref()->Save();
  Game::States()->SetActiveState(std::make_shared<GameState>(curLevel));
  if (MusicManager* music = Game::Music(); music && music->IsMusicPlaying()) music->StopMusic();
}

void ChooseLevelPage::PuzzleModeSwitch(bool flag) { Game::UserPref()->Data().skipPuzzle = flag; }

void ChooseLevelPage::LeaveFeedback() { engine::LinkOpener::Open(StorePageLink()); }

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::ChooseLevelPage, "ChooseLevelPage")
ENGINE_REGISTER_UI_METHOD(plumwick::ChooseLevelPage, "OnChooseLevel", &plumwick::ChooseLevelPage::OnChooseLevel)
ENGINE_REGISTER_UI_METHOD(plumwick::ChooseLevelPage, "PuzzleModeSwitch", &plumwick::ChooseLevelPage::PuzzleModeSwitch)
ENGINE_REGISTER_UI_METHOD(plumwick::ChooseLevelPage, "LeaveFeedback", &plumwick::ChooseLevelPage::LeaveFeedback)
