// ActionPlaySound: plays a clip, if one is set: through the given audio source (with its loop flag
// and volume), or else once through the sound manager. Finishes at once, without waiting for the
// sound.
// Scene-file fields: "delay", "audioSource", "audioToPlay", "loop", "volume".
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/interactions/ActionBase.h"

namespace plumwick {

class ActionPlaySound : public ActionBase {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioClip> audioToPlay;
  bool loop = false;
  float volume = 1;

  static void Describe(engine::TypeDescription<ActionPlaySound>& t) {
    t.Base<ActionBase>()
        .Field("audioSource", &ActionPlaySound::audioSource)
        .Field("audioToPlay", &ActionPlaySound::audioToPlay)
        .Field("loop", &ActionPlaySound::loop)
        .Field("volume", &ActionPlaySound::volume);
  }

 protected:
  float GetPlayTimeInternal() override { return audioToPlay ? audioToPlay->Length() : 0; }
  void DoAction() override;
};

}  // namespace plumwick
