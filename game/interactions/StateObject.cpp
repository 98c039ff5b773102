#include "game/interactions/StateObject.h"

#include <stdexcept>
#include <string>

namespace plumwick {

void StateObject::AddState(int32_t state, State::StateCallback callback) {
  auto entry = std::make_shared<State>();
  entry->stateCallback = std::move(callback);
  // The current state shares its old entry, so a replaced callback keeps running until SetState
  // selects the number again.
  _states[state] = std::move(entry);
}

void StateObject::SetState(int32_t cur) {
  auto it = _states.find(cur);
  if (it == _states.end()) throw std::out_of_range("StateObject has no state " + std::to_string(cur));
  _state = it->second;
}

void StateObject::OnUpdate() {
  // A copy: the callback may replace the current state.
  std::shared_ptr<State> state = _state;
  if (state && state->stateCallback) state->stateCallback();
}

ENGINE_REGISTER_COMPONENT(StateObject, "StateObject")

}  // namespace plumwick
