#include "game/audio/SoundSettings.h"

#include "engine/audio/AudioSource.h"
#include "game/frame/SaveData.h"

namespace plumwick {

void SoundSettings::Apply(const SaveData& data) {
  using engine::AudioSource;
  AudioSource::SetGroupVolume(AudioSource::Group::Music, data.musicOn ? 1.0f : 0.0f);
  AudioSource::SetGroupVolume(AudioSource::Group::Effects, data.soundsOn ? 1.0f : 0.0f);
}

}  // namespace plumwick
