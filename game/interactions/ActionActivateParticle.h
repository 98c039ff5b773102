// ActionActivateParticle: plays (activate) or stops a particle system, if one is set; finishes at
// once.
// Scene-file fields: "delay", "activate", "target".
#pragma once

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/interactions/ActionBase.h"

namespace plumwick {

class ActionActivateParticle : public ActionBase {
 public:
  bool activate = true;
  engine::Ref<engine::ParticleSystem> target;

  static void Describe(engine::TypeDescription<ActionActivateParticle>& t) {
    t.Base<ActionBase>()
        .Field("activate", &ActionActivateParticle::activate)
        .Field("target", &ActionActivateParticle::target);
  }

 protected:
  void DoAction() override;
};

}  // namespace plumwick
