#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
// The groups' volumes belong to the running engine: a new engine starts with both at full.
struct GroupVolumeState {
  std::array<float, 2> volumes{1.0f, 1.0f};
};
std::array<float, 2>& GroupVolumes() { return EngineContext::Current().Module<GroupVolumeState>().volumes; }
// The sources that have a voice, so a group's volume reaches them at once (main thread only).
std::vector<AudioSource*>& Playing() {
  static std::vector<AudioSource*> playing;
  return playing;
}
void Forget(AudioSource* source) { std::erase(Playing(), source); }
}  // namespace

AudioSource::~AudioSource() {
  Stop();
  Forget(this);
}

void AudioSource::SetGroupVolume(Group group, float volume) {
  GroupVolumes()[static_cast<size_t>(group)] = std::clamp(volume, 0.0f, 1.0f);
  for (AudioSource* source : Playing())
    if (source->_group == group && source->_voice != kNoVoice)
      AudioDevice::Instance().SetVolume(source->_voice, source->HeardVolume());
}

float AudioSource::GroupVolume(Group group) { return GroupVolumes()[static_cast<size_t>(group)]; }

void AudioSource::SetGroup(Group group) {
  _group = group;
  if (_voice != kNoVoice) AudioDevice::Instance().SetVolume(_voice, HeardVolume());
}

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
  if (_voice != kNoVoice) AudioDevice::Instance().SetVolume(_voice, HeardVolume());
}

void AudioSource::Play() {
  Stop();
  if (!_clip) return;
  _voice = AudioDevice::Instance().Play(*_clip, HeardVolume(), _loop);
  if (_voice != kNoVoice) Playing().push_back(this);
}

void AudioSource::Stop() {
  if (_voice != kNoVoice) {
    AudioDevice::Instance().Stop(_voice);
    Forget(this);
  }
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
