#include "game/interactions/InputClickEvent.h"

#include "game/input/InputHit.h"

namespace plumwick {

void InputClickEvent::OnCreate() {
  ListenMessage(plumwick::kOnInputClick, [this](const std::any&) {
    if (Enabled()) onClick.Invoke();
  });
}

ENGINE_REGISTER_COMPONENT(InputClickEvent, "InputClickEvent")

}  // namespace plumwick
