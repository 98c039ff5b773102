// ClipStream: one playing of an OGG clip, decoded a piece at a time into a small ring of samples
// that the mixer reads from, so a playing track holds about a second of sound whatever its length.
//
// Notes
// - The ring holds kCapacityFrames frames (one second, 176 kB) and is refilled on the stream
//   worker's thread (StreamWorker.h) every quarter of a second, well before the mixer (which
//   takes about 23 ms a call) could drain it; a reader that finds it half empty wakes the worker
//   at once.
// - The decoding always runs on into the next pass (OggDecoder.h): each pass holds exactly the
//   clip's frames, so the mixer finds the start of the next pass right behind the end of the
//   last and a loop has no gap. Whether it loops is the mixer's decision at the end of a pass
//   (Voice.h): what was decoded beyond is simply not played.
// - Without a worker (the browser build has no threads, and a capture on the frame clock must not
//   depend on another thread's speed), the stream is decoded inline: Read decodes what it lacks
//   on the spot, inside the mixer's call.
// - Threads: one writer (the worker, or the reader itself inline) and one reader (the mixer's
//   audio thread, or a test), sharing only the two atomic counts of the ring. The problem text
//   for the log is guarded by a mutex and taken on the main thread.
// - A stream is shared (std::shared_ptr) between the voice that plays it and the worker; the
//   voice's owner frees its share only after the mixer has let go of it (AudioDevice.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/OggDecoder.h"

namespace engine {

class ClipStream {
 public:
  static constexpr int64_t kCapacityFrames = audio_format::kFrequency;  // one second
  static constexpr int64_t kPieceFrames = kCapacityFrames / 4;          // what a refill waits for

  // A stream of `file`, whose passes hold `passFrames` frames. With `inlineDecoding`, Read
  // decodes; else it must be handed to StreamWorker::Add, which decodes ahead of it.
  ClipStream(std::filesystem::path file, int64_t passFrames, bool inlineDecoding);
  ClipStream(const ClipStream&) = delete;
  ClipStream& operator=(const ClipStream&) = delete;

  // Reader: copies up to `frames` frames (interleaved stereo) into `out` and returns how many;
  // fewer when the ring runs short (the rest is the caller's to fill).
  int64_t Read(int16_t* out, int64_t frames);
  // Frames in the ring, ready to be read.
  int64_t Buffered() const { return _written.load(std::memory_order_acquire) - _read.load(std::memory_order_acquire); }

  // Writer: decodes until the ring holds at least `frames` frames (at most its capacity).
  void Fill(int64_t frames = kCapacityFrames);
  // Writer: true when a refill is due (a piece of the ring is free) and the decoding goes on.
  bool WantsFill() const;
  // Writer (the worker's round): fills when a refill is due, and hears the reader's next call.
  void Refill();

  // True once the first piece is in the ring (or decoding has failed before it): a voice may start.
  bool Primed() const { return _primed.load(std::memory_order_acquire); }
  // True once decoding has ended on an error: what is in the ring plays, then nothing.
  bool Failed() const { return _failed.load(std::memory_order_acquire); }
  // Main thread: a problem to log, once (empty when there is none); `fatal` as in OggDecoder.
  std::string TakeProblem(bool& fatal);

  bool InlineDecoding() const { return _inline; }

 private:
  OggDecoder _decoder;  // the writer's alone
  const bool _inline;
  std::unique_ptr<int16_t[]> _ring;
  std::atomic<int64_t> _written{0};  // frames ever written (the ring index is this modulo capacity)
  std::atomic<int64_t> _read{0};     // frames ever read
  std::atomic<bool> _primed{false};
  std::atomic<bool> _failed{false};
  std::atomic<bool> _refillAsked{false};  // the reader has woken the worker since its last fill
  std::mutex _problemMutex;
  std::string _problem;
  bool _problemFatal = false;
};

}  // namespace engine
