// ActionStopSound: fades an audio source (the given one, or the one on the action's own object)
// out over fadeTime seconds and stops it; finishes when it has stopped, or at once without a
// source.
// Scene-file fields: "delay", "audioSource", "fadeTime".
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/interactions/ActionBase.h"

namespace plumwick {

class ActionStopSound : public ActionBase {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  float fadeTime = 0.5f;

  static void Describe(engine::TypeDescription<ActionStopSound>& t) {
    t.Base<ActionBase>()
        .Field("audioSource", &ActionStopSound::audioSource)
        .Field("fadeTime", &ActionStopSound::fadeTime);
  }

 protected:
  float GetPlayTimeInternal() override { return fadeTime; }
  void DoAction() override;

 private:
  engine::Routine FadeOutSound(float time);
};

}  // namespace plumwick
