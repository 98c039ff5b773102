// SoundManager: plays one-shot effect sounds, each on its own clone of a template audio source,
// destroyed once the clip has played; clones live under the template's persistent parent.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class SoundManager : public engine::Component {
 public:
  // The source playing `clip`, or nullptr for a missing clip.
  engine::AudioSource* Play(const engine::Ref<engine::AudioClip>& clip, float volume = 1.0f);

  static void Describe(engine::TypeDescription<SoundManager>& t) {
    t.Field("_audioSource", &SoundManager::_audioSource);
  }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace plumwick
