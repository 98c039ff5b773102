// MusicManager: plays one background track at a time, picked at random, looping, with fades:
// the menu fades a new track in, a level turns it down to a quiet level (it keeps playing).
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class MusicManager : public engine::Component {
 public:
  std::vector<engine::Ref<engine::AudioClip>> tracks;

  // Starts a random track from silence and fades it in to 0.8 over 2.5 s.
  void PlayMusic();
  // Fades the music down to 0.2 over 1.5 s; it goes on playing.
  void StopMusic();
  bool IsMusicPlaying() const { return _audioSource && _audioSource->IsPlaying(); }
  engine::Routine FadeSound(float targetVolume, float seconds);

  engine::AudioSource* Source() const { return _audioSource.Get(); }

  static void Describe(engine::TypeDescription<MusicManager>& t) { t.Field("tracks", &MusicManager::tracks); }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace plumwick
