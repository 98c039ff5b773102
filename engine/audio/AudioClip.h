// AudioClip: a sound decoded once into the engine's mixing format (AudioFormat.h), ready to be
// played by any number of voices at once. Made from a WAV or OGG file, a content resource, or
// samples in memory (tests, synthesised sounds).
//
// Notes
// - `Length()` is exact: the decoded size divided by the bytes of one second of the mixing format.
// - Loading never waits for the sound card: it starts opening the audio device in the background
//   (AudioDevice.h) and decodes without it. A WAV file is decoded at once (it is short and cheap);
//   an OGG file (music) only has its header read, so its length is known, and is decoded on a
//   worker thread when it is first played: a voice started on it begins once the samples are
//   there. Asking for the samples (Samples(), Chunk()) before then waits for the decoding.
// - Clips are engine-owned assets (game code holds Ref<AudioClip>). Destroying a clip stops the
//   voices still playing it. A loaded clip that no handle names stays in the resource cache while
//   a voice plays it or a worker decodes it (a sound that outlives its object plays to its end).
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
  // A WAV or OGG file. Null when the file cannot be read or decoded; the reason goes to the log.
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
  // The decoded sound: interleaved stereo, signed 16-bit, at the mixing frequency (waits for the
  // decoding of a clip still being decoded).
  std::span<const int16_t> Samples() const;

  // True once the samples are in memory; false for an OGG file not yet played or still decoding.
  bool IsDecoded() const;
  // Starts decoding on a worker thread if the samples are not in memory and no worker is at it.
  void StartDecoding() const;
  // True while a worker decodes it (its result not yet taken over).
  bool IsDecoding() const { return decoding_ != nullptr; }

  // The mixer's view of the samples (for AudioDevice; waits like Samples()).
  Mix_Chunk* Chunk() const;

  // For tests: while held, decoding workers wait before they start, so a test can see what the
  // game does while music is still being decoded. Release before destroying a held clip.
  static void HoldDecoding(bool hold);

 private:
  struct Decoding;

  AudioClip(std::string name, std::vector<int16_t> pcm);
  AudioClip(std::string name, std::filesystem::path oggFile, int64_t frames);
  void Adopt(std::vector<int16_t> pcm) const;
  void FinishDecoding() const;

  // Filled once: at construction, or on the main thread from the decoding worker's result.
  mutable std::vector<int16_t> pcm_;
  int64_t frames_ = 0;
  mutable std::filesystem::path oggFile_;  // the file still to decode; empty once the samples are here
  mutable std::unique_ptr<Decoding> decoding_;
  std::unique_ptr<Mix_Chunk> chunk_;
};

}  // namespace engine
