// Scope: the names of the event bus's scopes. Every event key lives in one scope, so the input
// events cannot collide with events of the same name elsewhere.
#pragma once

#include <string_view>

namespace plumwick::EventSystem {

class Scope {
 public:
  Scope() = delete;

  // The scope an operation of the bus uses when none is given.
  static constexpr std::string_view COMMON{"COMMON"};
  // The touch events of the input manager ("OnInputDown", "OnInputUp", "OnInputClick").
  static constexpr std::string_view INPUT{"INPUT"};
};

}  // namespace plumwick::EventSystem
