// PlayStopParticleEvent: plays or stops a set of particle effects together, when scene content
// asks.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace plumwick {

class PlayStopParticleEvent : public engine::Component {
 public:
  // Every system in order; an empty entry is skipped.
  void Play();
  void Stop();

  static void Describe(engine::TypeDescription<PlayStopParticleEvent>& t) {
    t.Field("_systems", &PlayStopParticleEvent::_systems);
  }

 private:
  std::vector<engine::Ref<engine::ParticleSystem>> _systems;
};

}  // namespace plumwick
