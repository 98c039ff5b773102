// AudioCapture: the mixed output written to a file on the frame clock, for tests that listen to
// a whole run. Asked for with the environment variable PLUMWICK_AUDIO_CAPTURE=<file>; the file
// holds raw samples in the mixing format (AudioFormat.h: signed 16-bit stereo at 44.1 kHz,
// native byte order), the same layout SDL's "disk" driver writes.
//
// Notes
// - A sound card's driver (or SDL's disk driver) mixes on its own clock, so what a headless run
//   with --fixed-dt hears depends on the machine: two sounds a second apart in game time may
//   overlap, or the run ends before they are mixed. Here the mixer runs only when the frame clock
//   lets it: at the end of every frame exactly the mixing buffers that the frames so far owe are
//   mixed and written, and the frame waits for them. A voice started in a frame therefore begins
//   in the file at the first buffer after the previous frame's end, whatever the machine's speed,
//   and the file's length follows from the run's time (about 176 kB a second): it never grows
//   while the game stands still.
// - Between frames the mixer is held twice: the main thread keeps SDL's device lock, and the
//   audio thread pauses the device itself after the last owed buffer, so a buffer the frame did
//   not owe is never mixed even when the main thread is slow to take the lock back. While paused
//   SDL's own driver goes on writing silence for a moment: run it where that costs nothing
//   (SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE=/dev/null and SDL_DISKAUDIODELAY=0 is fastest;
//   the dummy driver works too but mixes no faster than real time).
// - The device opens on the main thread and music streams are decoded inside the mixer's call,
//   so nothing a frame plays waits for another thread.
// - A capture whose audio thread stalls for 30 seconds is given up with an error, and the device
//   plays on its own clock again; a file that cannot be written is an error too.
// - Main thread only, apart from the mixing step.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace engine {

class AudioCapture {
 public:
  AudioCapture() = default;
  ~AudioCapture() { Stop(); }
  AudioCapture(const AudioCapture&) = delete;
  AudioCapture& operator=(const AudioCapture&) = delete;

  // The file PLUMWICK_AUDIO_CAPTURE names; empty when no capture is asked for.
  static std::filesystem::path RequestedFile();

  // Takes over the open mixer, whose buffers hold `bufferFrames` frames: from the frame-clock
  // time `clockSeconds` on, what it mixes goes to `file` (made anew). False, with an error in the
  // log, when the file cannot be made or the mixer's device is not found.
  bool Start(const std::filesystem::path& file, int bufferFrames, double clockSeconds);
  // Mixes the buffers owed up to `clockSeconds` and waits until they are written.
  void Advance(double clockSeconds);
  // Ends the capture and closes the file; the device stays paused (it is about to close).
  void Stop() { Finish(false); }
  bool Active() const { return _file != nullptr; }

 private:
  static void PostMix(void* capture, Uint8* stream, int length);
  // Ends the capture; with `resume`, the device plays on its own clock again.
  void Finish(bool resume);

  std::FILE* _file = nullptr;
  SDL_AudioDeviceID _device = 0;
  int _bufferFrames = 0;
  double _origin = 0;  // the frame-clock time the capture began at

  std::mutex _mutex;  // guards the counts, shared with the audio thread
  std::condition_variable _caughtUp;
  int64_t _owed = 0;     // buffers the frame clock has asked for
  int64_t _written = 0;  // buffers mixed and written
  bool _failed = false;  // a write failed: the audio thread stops waiting for it
};

}  // namespace engine
