// LevelIcon: one icon of the level chooser. It shows the level's animal in one of three looks,
// chosen from the level's saved status each time the icon is enabled — not yet passed (the
// animal under its cover), just passed (a reveal, once) and passed before — and starts its level
// when tapped.
//
// Notes
// - The looks are states of the first animation controller on the icon or below it.
// - Reading a just-passed status turns it into passed-before for later reads (the save keeps
//   it with its next write), so the reveal plays once.
// - Every level is open: the lock, where an icon has one, stays hidden.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"

namespace plumwick {

class LevelIcon : public engine::Component {
 public:
  const std::string StateClosed = "AnimalIcon_Closed";
  const std::string StateOpened = "AnimalIcon_Opened";
  const std::string StateShow = "AnimalIcon_Show";

  int32_t LevelIndex() const { return _levelIndex; }
  // Starts the icon's level through the chooser page; bound to the icon's button.
  void OnChooseLevel();

  static void Describe(engine::TypeDescription<LevelIcon>& t) {
    t.Field("_levelIndex", &LevelIcon::_levelIndex).Field("_level", &LevelIcon::_level);
    t.Field("_animal", &LevelIcon::_animal).Field("_animalBack", &LevelIcon::_animalBack).Field("_lock", &LevelIcon::_lock);
  }

 protected:
  void OnEnable() override;

 private:
  int32_t _levelIndex = 0;
  engine::Ref<engine::UiImage> _level;
  engine::Ref<engine::UiImage> _animal;
  engine::Ref<engine::UiImage> _animalBack;
  engine::Ref<engine::UiImage> _lock;
};

}  // namespace plumwick
