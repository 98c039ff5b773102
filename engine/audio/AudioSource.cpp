#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Resources.h"

namespace engine {

void AudioSource::SetClip(const Ref<AudioClip>& clip) {
  if (clip.Get() == _clip.Get()) return;
  Stop();
  _clip = clip;
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (_voice != kNoVoice) AudioDevice::Instance().SetLoop(_voice, loop);
}

void AudioSource::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.0f, 1.0f);
  if (_voice != kNoVoice) AudioDevice::Instance().SetVolume(_voice, _volume);
}

void AudioSource::Play() {
  Stop();
  if (!_clip) return;
  _voice = AudioDevice::Instance().Play(*_clip, _volume, _loop);
}

void AudioSource::Stop() {
  if (_voice != kNoVoice) AudioDevice::Instance().Stop(_voice);
  _voice = kNoVoice;
}

bool AudioSource::IsPlaying() const {
  return _voice != kNoVoice && _clip && AudioDevice::Instance().IsPlaying(_voice);
}

void AudioSource::OnEnable() {
  if (_playOnCreate) Play();
}

void AudioSource::OnDisable() { Stop(); }

namespace {
const bool clipLoader = [] {
  Resources::RegisterLoader<AudioClip>(
      [](const std::string& path) -> std::unique_ptr<Object> { return AudioClip::LoadResource(path); });
  Resources::RegisterBusyCheck<AudioClip>(
      [](const AudioClip& clip) { return AudioDevice::Instance().UsesClip(clip); });
  return true;
}();
}  // namespace

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::AudioSource, "AudioSource")
