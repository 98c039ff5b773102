// Baloon: a balloon of a living picture that rises at its own random speed and pops once when
// tapped: its pop state plays, an effect appears where it was, the pop sound plays and the
// balloon is gone a second later. A balloon never tapped keeps rising.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace plumwick {

class Baloon : public engine::Component {
 public:
  static constexpr float kMinSpeed = 0.3f;   // world units per second
  static constexpr float kMaxSpeed = 0.5f;
  static constexpr float kPopLifetime = 1;   // seconds from the pop to the balloon's removal

  engine::Ref<engine::SceneObject> destroyParticle;  // template cloned where it pops
  engine::Ref<engine::AudioClip> destroySound;
  std::string animPlay;                              // state played on its animator when it pops
  float speed = 0;                                   // chosen before the first frame
  bool clicked = false;                              // it has popped

  // The tap: pops it unless it has popped already.
  void Pop();

  static void Describe(engine::TypeDescription<Baloon>& t) {
    t.Field("destroyParticle", &Baloon::destroyParticle)
        .Field("destroySound", &Baloon::destroySound)
        .Field("animPlay", &Baloon::animPlay);
  }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace plumwick
