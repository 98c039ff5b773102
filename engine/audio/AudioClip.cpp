#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFormat.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using namespace audio_format;

// Converts interleaved samples of any rate and channel count to the mixing format. SDL's resampler
// holds back the tail of its filter even when flushed, so silence is fed after the samples and the
// result is cut to the length the samples have at the mixing rate.
std::vector<int16_t> Convert(const void* data, size_t bytes, SDL_AudioFormat format, int frequency, int channels,
                             const std::string& name) {
  const size_t bytesPerInputFrame = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  const size_t inputFrames = bytes / bytesPerInputFrame;
  const auto outputFrames =
      static_cast<size_t>((static_cast<uint64_t>(inputFrames) * kFrequency + static_cast<uint64_t>(frequency) / 2) /
                          static_cast<uint64_t>(frequency));
  SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), frequency, AUDIO_S16SYS,
                                               kChannels, kFrequency);
  if (!stream) {
    Log::Error("Audio clip \"" + name + "\": cannot convert its samples: " + SDL_GetError());
    return {};
  }
  const std::vector<uint8_t> silence(bytesPerInputFrame * static_cast<size_t>(frequency / 10 + 64), 0);
  std::vector<int16_t> out;
  if (SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
      SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
    int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(int16_t)));
    out.resize(got > 0 ? static_cast<size_t>(got) / sizeof(int16_t) : 0);
  } else {
    Log::Error("Audio clip \"" + name + "\": cannot convert its samples: " + SDL_GetError());
  }
  SDL_FreeAudioStream(stream);
  out.resize(std::min(out.size(), outputFrames * kChannels));
  out.resize(out.size() - out.size() % kChannels);  // whole frames only
  return out;
}

bool ValidFormat(size_t samples, int frequency, int channels, const std::string& name) {
  if ((channels == 1 || channels == 2) && frequency > 0 && samples % static_cast<size_t>(channels) == 0) return true;
  Log::Error("Audio clip \"" + name + "\": " + std::to_string(samples) + " samples at " + std::to_string(frequency) +
             " Hz in " + std::to_string(channels) + " channels make no sound (1 or 2 channels of whole frames)");
  return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm)
    : Object(std::move(name)), pcm_(std::move(pcm)), chunk_(std::make_unique<Mix_Chunk>()) {
  chunk_->allocated = 0;  // the samples belong to the clip
  chunk_->abuf = reinterpret_cast<Uint8*>(pcm_.data());
  chunk_->alen = static_cast<Uint32>(pcm_.size() * sizeof(int16_t));
  chunk_->volume = MIX_MAX_VOLUME;
}

AudioClip::~AudioClip() {
  MarkDestroyed();
  AudioDevice::Instance().StopClip(*this);
}

float AudioClip::Length() const { return static_cast<float>(static_cast<double>(Frames()) / kFrequency); }

int64_t AudioClip::Frames() const { return static_cast<int64_t>(pcm_.size() / kChannels); }

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string name) {
  if (!AudioDevice::Instance().Open()) {
    Log::Error("Audio clip \"" + name + "\" not loaded: there is no audio at all");
    return nullptr;
  }
  SDL_RWops* source = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!source) {
    Log::Error("Audio clip \"" + name + "\": cannot open " + file.string() + ": " + SDL_GetError());
    return nullptr;
  }
  Mix_Chunk* decoded = Mix_LoadWAV_RW(source, 1);
  if (!decoded) {
    Log::Error("Audio clip \"" + name + "\": cannot decode " + file.string() + ": " + Mix_GetError());
    return nullptr;
  }
  // The mixer decodes into the device format, which AudioDevice holds at the mixing format.
  std::vector<int16_t> pcm(decoded->alen / kBytesPerFrame * kChannels);
  std::memcpy(pcm.data(), decoded->abuf, pcm.size() * sizeof(int16_t));
  Mix_FreeChunk(decoded);
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(pcm)));
}

std::unique_ptr<AudioClip> AudioClip::LoadResource(const std::string& path) {
  for (const char* extension : {"", ".ogg", ".wav"}) {
    std::filesystem::path file = Application::FindContent(std::filesystem::path("resources") / (path + extension));
    if (!file.empty()) return LoadFile(file, path);
  }
  return nullptr;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const int16_t> samples, int frequency,
                                                  int channels) {
  if (!ValidFormat(samples.size(), frequency, channels, name)) return nullptr;
  std::vector<int16_t> pcm;
  if (frequency == kFrequency && channels == kChannels) {
    pcm.assign(samples.begin(), samples.end());
  } else if (!samples.empty()) {
    pcm = Convert(samples.data(), samples.size_bytes(), AUDIO_S16SYS, frequency, channels, name);
  }
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(pcm)));
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> samples, int frequency,
                                                  int channels) {
  if (!ValidFormat(samples.size(), frequency, channels, name)) return nullptr;
  std::vector<int16_t> pcm;
  if (!samples.empty()) pcm = Convert(samples.data(), samples.size_bytes(), AUDIO_F32SYS, frequency, channels, name);
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(pcm)));
}

}  // namespace engine
