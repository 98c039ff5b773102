#include "game/level/IngameUI.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiMethods.h"
#include "game/audio/SoundManager.h"
#include "game/frame/AppStates.h"
#include "game/frame/Game.h"
#include "game/frame/StateManager.h"
#include "game/level/SpaceRoot.h"

namespace plumwick {

void IngameUI::OnCreate() {
  if (_final) _final->Owner().SetActive(false);
}

// Its routines stop while the interface is hidden (the pause screen): an armed back press would
// otherwise stay armed for good.
void IngameUI::OnDisable() { _backEnable = false; }

void IngameUI::ShowFinal(const std::string& text, const engine::Ref<engine::AudioClip>& animalSound) {
  if (_final) _final->Owner().SetActive(true);
  if (_finalText) _finalText->SetText(text);
  _animalSound = animalSound;
}

void IngameUI::HidePanel(bool immediate) {
  if (!_sidePanel) return;
  if (immediate) {
    _sidePanel->Owner().SetActive(false);
  } else if (auto* animator = _sidePanel->Owner().GetComponent<engine::Animator>()) {
    animator->SetBool(openTransitionName, true);
  }
}

void IngameUI::OnAnimalClick() {
  SoundManager* sound = Game::Sound();
  if (!sound) return;
  if (_animalSound) sound->Play(_animalSound, 1.0f);
  StopRoutine("SayName");
  if (_animalVoice) StartRoutine("SayName", SayName(_animalSound ? _animalSound->Length() + kNameAfterCall : 0.0f));
}

float IngameUI::AnimalVoiceSeconds() const {
  return (_animalSound ? _animalSound->Length() + kNameAfterCall : 0.0f) + (_animalVoice ? _animalVoice->Length() : 0.0f);
}

engine::Routine IngameUI::SayName(float afterSeconds) {
  // A call of 1.5 seconds puts the name 1.5 seconds after the tap; with no call the length is 0
  // and the name comes at once.
  if (afterSeconds > 0) co_await engine::WaitSeconds(afterSeconds);
  if (SoundManager* sound = Game::Sound(); sound && _animalVoice) sound->Play(_animalVoice, 1.0f);
}

// The level is finished: the level host leaves it for the menu and logs it.
void IngameUI::OnContinue() {
  if (SpaceRoot* root = Game::SpaceRoot()) return root->FinishLevel();
  Game::States()->SetActiveState(std::make_shared<MenuState>(false));
}

void IngameUI::OnBack() {
  SpaceRoot* root = Game::SpaceRoot();
  // A press that closes a zoomed view returns here, before the arming below, so it never counts as
  // the first of the two presses.
  if (root && root->Camera() != root->MainCamera()) {
    root->ChangeActiveCamera(root->MainCamera(), true);
    return;
  }
  if (!_backEnable) {
    StartRoutine("EnableBack", EnableBack());
    return;
  }
  Game::States()->SetActiveState(std::make_shared<MenuState>(false));
}

engine::Routine IngameUI::EnableBack() {
  if (_pressAgain) _pressAgain->Play("PressAgainBack", -1, 0.0f);
  // With a window of 2 seconds, a press after 1.9 seconds still finds this true and leaves; one
  // after 2.1 seconds shows the notice again.
  _backEnable = true;
  co_await engine::WaitSeconds(kBackWindow);
  _backEnable = false;
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::IngameUI, "IngameUI")
ENGINE_REGISTER_UI_METHOD(plumwick::IngameUI, "OnContinue", &plumwick::IngameUI::OnContinue)
ENGINE_REGISTER_UI_METHOD(plumwick::IngameUI, "OnBack", &plumwick::IngameUI::OnBack)
ENGINE_REGISTER_UI_METHOD(plumwick::IngameUI, "OnAnimalClick", &plumwick::IngameUI::OnAnimalClick)
