// AudioSource: plays a clip on its scene object — looping or once, at a volume — through the
// audio device. Any number of sources play at once; each owns at most one voice.
//
// Notes
// - The volume reads back exactly as set (clamped to 0..1) and reaches the voice at once.
// - Disabling or destroying the source stops its voice.
// - Each source belongs to a group (effects unless told otherwise); a group's volume scales what
//   its sources play, at once for the ones playing (a player's music and sound switches). The
//   source's own volume still reads back as set.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class AudioSource : public Component {
 public:
  enum class Group { Effects = 0, Music = 1 };

  ~AudioSource() override;

  // 0..1, 1 for both at start; reaches the voices of the group's playing sources at once.
  static void SetGroupVolume(Group group, float volume);
  static float GroupVolume(Group group);
  Group GetGroup() const { return _group; }
  void SetGroup(Group group);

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
  // The voice playing now (kNoVoice when none): its volume is the source's times its group's.
  VoiceId PlayingVoice() const { return _voice; }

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
  Group _group = Group::Effects;
  VoiceId _voice = kNoVoice;

  float HeardVolume() const { return _volume * GroupVolume(_group); }
};

}  // namespace engine
