// The state classes of the application state machine: each asks the scene-loading manager for
// its scene when it becomes current.
#pragma once

#include "game/frame/States.h"

namespace plumwick {

class InitializingState : public IState {
 public:
  States Type() const override { return States::Initializing; }
  // Loads "Initializing" unless it is the active scene, then moves on to the logo state.
  void Active() override;
  void Deactive() override {}
  void Update() override {}
  bool InPause() const override { return false; }
};

class LogoState : public IState {
 public:
  States Type() const override { return States::Logo; }
  void Active() override;
  void Deactive() override {}
  void Update() override {}
  bool InPause() const override { return false; }
};

class MenuState : public IState {
 public:
  explicit MenuState(bool showPreloading) : _showPreloading(showPreloading) {}
  States Type() const override { return States::Menu; }
  // Loads "Menu" behind the main preloader, or with none.
  void Active() override;
  void Deactive() override {}
  void Update() override {}
  bool InPause() const override { return false; }
  bool ShowPreloading() const { return _showPreloading; }

 private:
  bool _showPreloading;
};

}  // namespace plumwick
