// The state classes of the application state machine: each asks the scene-loading manager for
// its scene when it becomes current.
#pragma once

#include <cstdint>

#include "engine/core/Routine.h"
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

// A level being played: loads "Game" behind the loading screen, and the screen stays up until the
// level host has set the level up.
class GameState : public IState {
 public:
  explicit GameState(int32_t level) : _curLevel(level) {}
  States Type() const override { return States::Game; }
  void Active() override;
  void Deactive() override {}
  void Update() override {}
  bool InPause() const override { return _paused; }

  bool Paused() const { return _paused; }
  void SetPaused(bool paused) { _paused = paused; }
  int32_t Level() const { return _curLevel; }

 private:
  // The set-up run behind the loading screen: the level host's SetLevel, to its end.
  static engine::Routine SetUpLevel(int32_t level);

  bool _paused = false;
  int32_t _curLevel;
};

}  // namespace plumwick
