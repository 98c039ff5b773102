// AudioClip: a sound decoded once into the engine's mixing format (AudioFormat.h), ready to be
// played by any number of voices at once. Made from a WAV or OGG file, a content resource, or
// samples in memory (tests, synthesised sounds).
//
// Notes
// - `Length()` is exact: the decoded size divided by the bytes of one second of the mixing format.
// - Decoding files needs the mixer, so loading opens the audio device on first use. Without a
//   sound card the device falls back to a silent driver (AudioDevice.h), so clips still load and
//   their lengths stay right.
// - Clips are engine-owned assets (game code holds Ref<AudioClip>). Destroying a clip stops the
//   voices still playing it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

struct Mix_Chunk;

namespace engine {

class AudioClip : public Object {
 public:
  // A WAV or OGG file. Null when the file cannot be read or decoded, or when there is no audio at
  // all; the reason goes to the log.
  static std::unique_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string name);
  // The resource "resources/<path>" in the content roots, tried as given, then with ".ogg" and
  // ".wav" ("Sounds/pop", "Music/menu_1"). The clip's name is `path`. Null without a log line when
  // no root holds the file (the caller decides whether that is a fault).
  static std::unique_ptr<AudioClip> LoadResource(const std::string& path);
  // Interleaved samples (1 or 2 channels, any rate), converted to the mixing format. Float samples
  // are -1..1. Null with a log line when the arguments make no sound format.
  static std::unique_ptr<AudioClip> FromSamples(std::string name, std::span<const int16_t> samples, int frequency,
                                                int channels);
  static std::unique_ptr<AudioClip> FromSamples(std::string name, std::span<const float> samples, int frequency,
                                                int channels);

  ~AudioClip() override;

  // Seconds of sound.
  float Length() const;
  // Sample frames in the mixing format (Length() == Frames() / frequency).
  int64_t Frames() const;
  // The decoded sound: interleaved stereo, signed 16-bit, at the mixing frequency.
  std::span<const int16_t> Samples() const { return pcm_; }

  // The mixer's view of the samples (for AudioDevice).
  Mix_Chunk* Chunk() const { return chunk_.get(); }

 private:
  AudioClip(std::string name, std::vector<int16_t> pcm);

  std::vector<int16_t> pcm_;
  std::unique_ptr<Mix_Chunk> chunk_;
};

}  // namespace engine
