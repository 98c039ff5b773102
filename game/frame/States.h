// States: the application's top-level states, whose member names are also the scene names, and
// the interface every state object implements.
#pragma once

#include <string>

namespace plumwick {

enum class States : int32_t { Initializing = 0, Logo = 1, Menu = 2, Game = 3, Dummy = 4 };

// The member's name: the name of the state's scene.
const char* StateName(States state);

class IState {
 public:
  virtual ~IState() = default;
  virtual States Type() const = 0;
  // Called when the state becomes current.
  virtual void Active() = 0;
  // Called when the state stops being current.
  virtual void Deactive() = 0;
  // Called every frame while the state is current.
  virtual void Update() = 0;
  virtual bool InPause() const = 0;
};

}  // namespace plumwick
