// ButtonClearance: the content check that keeps a level's interactive objects away from the
// pause and back buttons, so that a child reaching for the picture never lands on them (and a
// hand resting there never starts the picture).
//
// The rule: nothing a finger acts on (the collider of a tapped, dragged, rubbed or turned
// controller, a circle, a pipe, a balloon) and no balloon's way up comes within kClearance
// screen pixels of the in-game pause or back button, on each of the screen shapes below, laid
// out as the game lays them out (IngameLayout's canvas rule, 2 × 6.4 world units across).
#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/devtools/ContentChecker.h"

namespace plumwick {

class ButtonClearance {
 public:
  static constexpr float kClearance = 60.0f;

  struct Shape {
    int width, height;
  };
  // A tablet at 16:9 and at 16:10, a phone held sideways.
  static constexpr Shape kShapes[] = {{1280, 720}, {1280, 800}, {844, 390}};

  // Takes the buttons' boxes from the built game scene (its "IngameCanvas"); false when the
  // scene has none.
  bool ReadButtons(const std::vector<engine::SceneObject*>& gameScene);
  // Every object of a built level that comes too near a button, as faults of `file`.
  void Check(const std::string& file, const std::vector<engine::SceneObject*>& level,
             std::vector<ContentFault>& faults) const;

 private:
  struct Box {
    float left, bottom, right, top;
  };
  struct Button {
    std::string name;
    std::vector<Box> perShape;  // in screen pixels, one per kShapes entry
  };
  std::vector<Button> _buttons;
};

}  // namespace plumwick
