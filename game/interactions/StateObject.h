// StateObject: a holder of numbered per-frame callbacks; the callback of the current state is
// called every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class StateObject : public engine::Component {
 public:
  class State {
   public:
    using StateCallback = std::function<void()>;
    StateCallback stateCallback;
  };

  // Stores a new state under `state`, replacing an existing one.
  void AddState(int32_t state, State::StateCallback callback);
  // Makes the state stored under `cur` current. Throws std::out_of_range for a number never added.
  void SetState(int32_t cur);
  const State* Current() const { return _state.get(); }

 protected:
  void OnUpdate() override;

 private:
  std::shared_ptr<State> _state;
  std::map<int32_t, std::shared_ptr<State>> _states;
};

}  // namespace plumwick
