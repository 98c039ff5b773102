// LevelShortcut: starts one level from the menu without a finger on its icon (the --level flag).
// As soon as the menu is up for the first time, the level chooser is asked to start the level,
// exactly as a tap on the level's icon asks it; a menu without a chooser gets the same steps
// done here (remember the level, save, switch to the game state, stop the menu music).
#pragma once

#include <cstdint>

#include "engine/core/Engine.h"

namespace plumwick {

class LevelShortcut : public engine::EngineSystem {
 public:
  // Adds the shortcut to the current engine, which owns it.
  static LevelShortcut* Install(int32_t level);

  explicit LevelShortcut(int32_t level) : _level(level) {}
  bool Done() const { return _done; }
  void EndFrame() override;

 private:
  // What the chooser does for a chosen level, for a menu without one.
  void StartLevel();

  int32_t _level;
  bool _done = false;
};

}  // namespace plumwick
