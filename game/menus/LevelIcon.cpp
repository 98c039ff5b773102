/*
 * Turns the saved status of one level into an animation state and the visibility of the images
 * around it, each time the icon is enabled. A tap goes through the menu root to the chooser page,
 * which saves the choice and starts the level.
 */
#include "game/menus/LevelIcon.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiMethods.h"
#include "game/frame/Game.h"
#include "game/frame/UserPref.h"
#include "game/level/GiftManager.h"
#include "game/menus/ChooseLevelPage.h"
#include "game/menus/MenuRoot.h"

namespace plumwick {

void LevelIcon::OnEnable() {
  using State = SaveData::LevelStatus::State;
  // Read once and kept, because a just-passed level would answer differently on a second read, and
  // the cover below needs the same answer.
  const State status = Game::UserPref()->Data().GetLevelStatus(_levelIndex);
  const std::string& look = status == State::Opened ? StateOpened : status == State::JustOpened ? StateShow : StateClosed;
  if (auto* animator = Owner().GetComponentInChildren<engine::Animator>(true)) animator->Play(look);
  engine::Log::Info("[LevelIcon] Level" + std::to_string(_levelIndex) + ": " + look);
  if (_lock) {
    _lock->Owner().SetActive(false);
    if (_animal && _animal->GetTransform().Parent()) _animal->GetTransform().Parent()->Owner().SetActive(true);
  }
  // The cover image goes with the closed look alone; a just-passed level hides it as the reveal
  // starts.
  if (_animalBack) _animalBack->Owner().SetActive(status == State::Closed);
}

void LevelIcon::OnChooseLevel() {
  if (!GiftManager::Instance()->IsLevelOpen(_levelIndex)) return;
  Game::MenuRoot()->Pages()->ChooseLevel()->OnChooseLevel(_levelIndex);
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::LevelIcon, "LevelIcon")
ENGINE_REGISTER_UI_METHOD(plumwick::LevelIcon, "OnChooseLevel", &plumwick::LevelIcon::OnChooseLevel)
