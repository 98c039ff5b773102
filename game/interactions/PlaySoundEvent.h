// PlaySoundEvent: plays a clip on the audio source of its own object when scene content asks
// (an interface event bound to PlaySound).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class PlaySoundEvent : public engine::Component {
 public:
  engine::Ref<engine::AudioClip> audioToPlay;
  engine::Ref<engine::AudioSource> audioSource;  // found on the own object before the first frame

  // Gives the source the clip and plays it; nothing without a source.
  void PlaySound();

  static void Describe(engine::TypeDescription<PlaySoundEvent>& t) {
    t.Field("audioToPlay", &PlaySoundEvent::audioToPlay);
  }

 protected:
  void OnStart() override;
};

}  // namespace plumwick
