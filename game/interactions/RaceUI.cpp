#include "game/interactions/RaceUI.h"

#include "engine/ui/UiMethods.h"

namespace plumwick {

void RaceUI::Forward() {
  _isForward = true;
  Call(_onForward);
}

void RaceUI::Backward() {
  // Leaves _isForward alone: with both held, the latest press decides the direction.
  _isBackward = true;
  Call(_onBackward);
}

void RaceUI::StopForward() {
  _isForward = false;
  if (_isBackward) Call(_onBackward);
  // The backward callback may have released the backward control itself.
  if (!_isBackward) Call(_onStop);
}

void RaceUI::StopBackward() {
  _isBackward = false;
  if (_isForward)
    Call(_onForward);
  else
    Call(_onStop);
}

ENGINE_REGISTER_COMPONENT(RaceUI, "RaceUI")
ENGINE_REGISTER_UI_METHOD(RaceUI, "Forward", &RaceUI::Forward)
ENGINE_REGISTER_UI_METHOD(RaceUI, "Backward", &RaceUI::Backward)
ENGINE_REGISTER_UI_METHOD(RaceUI, "StopForward", &RaceUI::StopForward)
ENGINE_REGISTER_UI_METHOD(RaceUI, "StopBackward", &RaceUI::StopBackward)

}  // namespace plumwick
