#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/Voice.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using namespace audio_format;

constexpr int kInitialChannels = 16;
constexpr int kBufferFrames = 1024;  // about 23 ms: the latency of starting, stopping and volume changes

}  // namespace

AudioDevice& AudioDevice::Instance() {
  // Never destroyed: clips may be released after static destructors have begun.
  static AudioDevice* device = new AudioDevice();
  return *device;
}

AudioDevice::AudioDevice() = default;
AudioDevice::~AudioDevice() = default;

bool AudioDevice::TryOpen(const char* driver) {
  // An override hint beats SDL_AUDIODRIVER from the environment, which a fallback must ignore.
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!initialised) return false;

  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  if (frequency != kFrequency || format != AUDIO_S16SYS || channels != kChannels) {
    // Cannot happen with no changes allowed; refuse rather than play clips at the wrong speed.
    SDL_SetError("the mixer opened at %d Hz, format %x, %d channels", frequency, format, channels);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::Warning(std::string("Audio: no OGG decoder: ") + Mix_GetError());
  channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)));
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  open_ = true;
  paused_ = false;
  return true;
}

bool AudioDevice::Open() {
  if (open_) return true;
  if (unavailable_) return false;  // said so once; Close() lets the next Open try again
  if (TryOpen(nullptr)) return true;
  Log::Warning(std::string("Audio: no sound output (") + SDL_GetError() + "); the game plays silently");
  if (TryOpen("dummy")) return true;
  Log::Error(std::string("Audio: unavailable: ") + SDL_GetError());
  unavailable_ = true;
  return false;
}

void AudioDevice::Close() {
  unavailable_ = false;
  if (!open_) return;
  StopAll();
  Mix_AllocateChannels(0);
  channels_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  paused_ = false;
  driver_.clear();
}

int AudioDevice::FreeChannel() {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice == kNoVoice) return static_cast<int>(i);
  const int before = static_cast<int>(channels_.size());
  const int now = Mix_AllocateChannels(std::max(kInitialChannels, before * 2));
  if (now <= before) return -1;
  channels_.resize(static_cast<size_t>(now));
  return before;
}

VoiceId AudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  if (clip.Frames() == 0 || !Open()) return kNoVoice;
  ReleaseEnded();
  const int channel = FreeChannel();
  if (channel < 0) {
    Log::Error(std::string("Audio: no mixer channel for \"") + clip.Name() + "\": " + Mix_GetError());
    return kNoVoice;
  }
  auto state = std::make_unique<VoiceState>(static_cast<int64_t>(clip.Chunk()->alen), std::clamp(volume, 0.0f, 1.0f),
                                            loop);
  // The effect must be in place before the channel starts, so that no stretch is mixed without it.
  // The channel itself always loops; MixVoice ends non-looping voices (see Voice.h).
  if (Mix_RegisterEffect(channel, MixVoice, nullptr, state.get()) == 0 ||
      Mix_PlayChannel(channel, clip.Chunk(), -1) != channel) {
    Log::Error(std::string("Audio: cannot play \"") + clip.Name() + "\": " + Mix_GetError());
    Mix_UnregisterAllEffects(channel);
    return kNoVoice;
  }
  const VoiceId voice = nextVoice_++;
  channels_[static_cast<size_t>(channel)] = Channel{voice, &clip, std::move(state)};
  channelOf_[voice] = channel;
  return voice;
}

const AudioDevice::Channel* AudioDevice::Find(VoiceId voice) const {
  auto it = channelOf_.find(voice);
  return it == channelOf_.end() ? nullptr : &channels_[static_cast<size_t>(it->second)];
}

void AudioDevice::Release(int channel) {
  // Halting removes the channel's effect under the mixer's lock; only then may its state go.
  Mix_HaltChannel(channel);
  Mix_UnregisterAllEffects(channel);
  Channel& slot = channels_[static_cast<size_t>(channel)];
  channelOf_.erase(slot.voice);
  slot = Channel{};
}

void AudioDevice::ReleaseEnded() {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice != kNoVoice && channels_[i].state->ended.load(std::memory_order_acquire))
      Release(static_cast<int>(i));
}

void AudioDevice::Stop(VoiceId voice) {
  auto it = channelOf_.find(voice);
  if (it != channelOf_.end()) Release(it->second);
}

void AudioDevice::StopAll() {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice != kNoVoice) Release(static_cast<int>(i));
}

void AudioDevice::StopClip(const AudioClip& clip) {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice != kNoVoice && channels_[i].clip == &clip) Release(static_cast<int>(i));
}

bool AudioDevice::IsPlaying(VoiceId voice) {
  auto it = channelOf_.find(voice);
  if (it == channelOf_.end()) return false;
  if (channels_[static_cast<size_t>(it->second)].state->ended.load(std::memory_order_acquire)) {
    Release(it->second);
    return false;
  }
  return true;
}

float AudioDevice::Volume(VoiceId voice) const {
  const Channel* channel = Find(voice);
  return channel ? channel->state->volume.load(std::memory_order_relaxed) : 0.0f;
}

void AudioDevice::SetVolume(VoiceId voice, float volume) {
  if (const Channel* channel = Find(voice)) channel->state->volume.store(std::clamp(volume, 0.0f, 1.0f));
}

bool AudioDevice::IsLooping(VoiceId voice) const {
  const Channel* channel = Find(voice);
  return channel && channel->state->loop.load(std::memory_order_relaxed);
}

void AudioDevice::SetLoop(VoiceId voice, bool loop) {
  if (const Channel* channel = Find(voice)) channel->state->loop.store(loop, std::memory_order_release);
}

float AudioDevice::Time(VoiceId voice) const {
  const Channel* channel = Find(voice);
  if (!channel) return 0.0f;
  const int64_t bytes = std::min(channel->state->position.load(std::memory_order_relaxed), channel->state->length);
  return static_cast<float>(static_cast<double>(bytes) / (kBytesPerFrame * kFrequency));
}

void AudioDevice::PauseAll() {
  if (!open_) return;
  Mix_Pause(-1);
  paused_ = true;
}

void AudioDevice::ResumeAll() {
  if (!open_) return;
  Mix_Resume(-1);
  paused_ = false;
}

int AudioDevice::PlayingCount() {
  ReleaseEnded();
  return static_cast<int>(channelOf_.size());
}

}  // namespace engine
