/*
 * Drives at most one device voice from the component's clip, loop flag and volume. Settings are
 * stored first and passed on only while a voice id is held, so they also shape the next Play. A
 * file-scope initialiser registers with Resources how clips are loaded and how to tell that one is
 * in use.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Resources.h"

namespace engine {

void AudioSource::SetClip(const Ref<AudioClip>& clip) {
  // Setting the same clip again leaves a running voice untouched.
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
  if (voice_ != kNoVoice) AudioDevice::Instance().SetVolume(voice_, volume_);
}

void AudioSource::Play() {
  Stop();
  if (!clip_) return;
  voice_ = AudioDevice::Instance().Play(*clip_, volume_, loop_);
}

void AudioSource::Stop() {
  if (voice_ != kNoVoice) AudioDevice::Instance().Stop(voice_);
  voice_ = kNoVoice;
}

bool AudioSource::IsPlaying() const {
  // The id stays set when a clip runs out by itself, so the device must be asked too.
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
