// Touch markers: a marker sprite follows each finger, drawn by the overlay camera, and hides
// shortly after the finger lifts. TouchesComponent moves marker i to touch i every frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"

namespace plumwick {

class TouchComponent : public engine::Component {
 public:
  static constexpr float TOUCH_DISAPPEAR_DELAY = 0.3f;

  // Shows the marker at the world position (its own z kept) and restarts its hide timer.
  void OnTouch(engine::Vector3 position);

 private:
  engine::Routine HideLater();
};

class TouchesComponent : public engine::Component {
 public:
  engine::Ref<engine::Camera> overlayCamera;

  // Places marker i at a screen position.
  void UpdateTouch(int i, engine::Vector3 screenPosition);

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  std::vector<engine::Ref<TouchComponent>> _touches;
};

}  // namespace plumwick
