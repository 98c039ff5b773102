// ActionChangeCamera: makes a camera (or, when none is set, the level's main camera) the level's
// active one, optionally switching the previous one off; finishes at once.
// Scene-file fields: "delay", "_camera", "_disablePrev".
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/interactions/ActionBase.h"

namespace plumwick {

class ActionChangeCamera : public ActionBase {
 public:
  static void Describe(engine::TypeDescription<ActionChangeCamera>& t) {
    t.Base<ActionBase>()
        .Field("_camera", &ActionChangeCamera::_camera)
        .Field("_disablePrev", &ActionChangeCamera::_disablePrev);
  }

 protected:
  void DoAction() override;

 private:
  engine::Ref<engine::Camera> _camera;
  bool _disablePrev = false;
};

}  // namespace plumwick
