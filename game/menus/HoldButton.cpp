/*
 * Ties the progress animation to a single running hold routine, started by a press and stopped by
 * a release.
 */
#include "game/menus/HoldButton.h"

#include "engine/ui/UiMethods.h"

namespace plumwick {

void HoldButton::PlayProgress(const std::string& state) {
  if (_progressAnim) _progressAnim->Play(state);
}

void HoldButton::OnPressStart() {
  PlayProgress(_progressState);
  // Without this, a second press with no release between would leave two holds running, and the
  // older would complete early.
  StopAllRoutines();
  StartRoutine(HoldRoutine());
}

void HoldButton::OnPressFinish() {
  HideProgress();
  StopAllRoutines();
}

void HoldButton::HideProgress() { PlayProgress(_emptyState); }

}  // namespace plumwick

ENGINE_REGISTER_UI_METHOD(plumwick::HoldButton, "OnPressStart", &plumwick::HoldButton::OnPressStart)
ENGINE_REGISTER_UI_METHOD(plumwick::HoldButton, "OnPressFinish", &plumwick::HoldButton::OnPressFinish)
