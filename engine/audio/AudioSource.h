// AudioSource: plays a clip on its scene object — looping or once, at a volume — through the
// audio device. Any number of sources play at once; each owns at most one voice.
//
// Notes
// - The volume reads back exactly as set (clamped to 0..1) and reaches the voice at once.
// - Disabling or destroying the source stops its voice.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class AudioSource : public Component {
 public:
  Ref<AudioClip> Clip() const { return _clip; }
  // Changing the clip stops what was playing.
  void SetClip(const Ref<AudioClip>& clip);
  bool Loop() const { return _loop; }
  void SetLoop(bool loop);
  float Volume() const { return _volume; }
  void SetVolume(float volume);

  void Play();
  void Stop();
  bool IsPlaying() const;

  static void Describe(TypeDescription<AudioSource>& t) {
    t.Field("clip", &AudioSource::_clip).Field("loop", &AudioSource::_loop).Field("volume", &AudioSource::_volume);
    t.Field("playOnCreate", &AudioSource::_playOnCreate);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<AudioClip> _clip;
  bool _loop = false;
  float _volume = 1.0f;
  bool _playOnCreate = false;
  VoiceId _voice = kNoVoice;
};

}  // namespace engine
