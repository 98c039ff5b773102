// AudioClip: a sound in the engine's mixing format (AudioFormat.h), ready to be played by any
// number of voices at once: decoded once into memory, or (music) streamed to each voice. Made from a WAV or OGG file, a content resource, or
// samples in memory (tests, synthesised sounds).
//
// Notes
// - `Length()` is exact: the frames in the mixing format (decoded, or from an OGG file's header)
//   divided by the mixing frequency.
// - Loading never waits for the sound card: it starts opening the audio device in the background
//   (AudioDevice.h) and decodes without it. A WAV file is decoded at once (it is short and cheap);
//   an OGG file (music) only has its header read, so its length is known. A voice plays it from a
//   stream of its own (ClipStream.h), decoded a piece at a time ahead of the mixer, so a playing
//   track holds about a second of samples whatever its length. Only asking for the samples
//   themselves (Samples(), Chunk(): tests and tools) decodes the whole file, on the calling thread;
//   from then on voices play the clip from memory.
// - Clips are engine-owned assets (game code holds Ref<AudioClip>). Destroying a clip stops the
//   voices still playing it. A loaded clip that no handle names stays in the resource cache while
//   a voice plays it (a sound that outlives its object plays to its end).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Object.h"

namespace engine {

class ClipStream;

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
  // The whole sound: interleaved stereo, signed 16-bit, at the mixing frequency (an OGG clip is
  // decoded whole for it, here and now).
  std::span<const int16_t> Samples() const;

  // True once the samples are in memory; false for an OGG clip, which voices stream, until
  // Samples() or Chunk() is asked for.
  bool IsDecoded() const { return _oggFile.empty(); }
  // A new stream of the clip's samples, pass after pass, for one voice (ClipStream.h); null when
  // the samples are in memory.
  std::shared_ptr<ClipStream> OpenStream(bool inlineDecoding) const;

  // The mixer's view of the whole sound (decodes it like Samples()).
  const engine::Chunk* Chunk() const;

  // For tests: while held, no stream is decoded, so a test can see what the game does while its
  // music is not ready yet.
  static void HoldDecoding(bool hold);

 private:
  AudioClip(std::string name, std::vector<int16_t> pcm);
  AudioClip(std::string name, std::filesystem::path oggFile, int64_t frames);
  void Adopt(std::vector<int16_t> pcm) const;
  void DecodeWhole() const;

  // Filled once: at construction, or when the samples of an OGG clip are first asked for.
  mutable std::vector<int16_t> _pcm;
  int64_t _frames = 0;
  mutable std::filesystem::path _oggFile;  // the file voices stream from; empty once the samples are here
  mutable engine::Chunk _chunk;  // points into _pcm
};

}  // namespace engine
