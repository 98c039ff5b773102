// ActionPlayAnim: plays an animator state from its start on all layers and finishes in the first
// frame in which layer 0's current state has played once (normalized time 1 or more; on a looping
// state that is the end of its first loop).
// Scene-file fields: "delay", "animator", "stateName", "lengthTime" (the length it reports).
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "game/interactions/ActionBase.h"

namespace plumwick {

class ActionPlayAnim : public ActionBase {
 public:
  engine::Ref<engine::Animator> animator;
  std::string stateName;
  float lengthTime = 0;

  static void Describe(engine::TypeDescription<ActionPlayAnim>& t) {
    t.Base<ActionBase>()
        .Field("animator", &ActionPlayAnim::animator)
        .Field("stateName", &ActionPlayAnim::stateName)
        .Field("lengthTime", &ActionPlayAnim::lengthTime);
  }

 protected:
  void DoUpdate() override;
  float GetPlayTimeInternal() override { return lengthTime; }
  void DoAction() override;
};

}  // namespace plumwick
