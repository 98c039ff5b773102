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
    if (source->group_ == group && source->voice_ != kNoVoice)
      AudioDevice::Instance().SetVolume(source->voice_, source->HeardVolume());
}

float AudioSource::GroupVolume(Group group) { return GroupVolumes()[static_cast<size_t>(group)]; }

void AudioSource::SetGroup(Group group) {
  group_ = group;
  if (voice_ != kNoVoice) AudioDevice::Instance().SetVolume(voice_, HeardVolume());
}

void AudioSource::SetClip(const Ref<AudioClip>& clip) {
  if (clip.Get() == clip_.Get()) return;
  Stop();
  clip_ = clip;
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_ != kNoVoice) AudioDevice::Instance().SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ != kNoVoice) AudioDevice::Instance().SetVolume(voice_, HeardVolume());
}

void AudioSource::Play() {
  Stop();
  if (!clip_) return;
  voice_ = AudioDevice::Instance().Play(*clip_, HeardVolume(), loop_);
  if (voice_ != kNoVoice) Playing().push_back(this);
}

void AudioSource::Stop() {
  if (voice_ != kNoVoice) {
    AudioDevice::Instance().Stop(voice_);
    Forget(this);
  }
  voice_ = kNoVoice;
}

bool AudioSource::IsPlaying() const {
  return voice_ != kNoVoice && clip_ && AudioDevice::Instance().IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (playOnCreate_) Play();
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
