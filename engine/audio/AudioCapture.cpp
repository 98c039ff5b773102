/*
 * Drives the mixer from the frame clock and writes each mixed buffer to a file. After Start the
 * calling thread holds SDL's device lock, and Advance releases it just long enough for the audio
 * thread to mix what is owed. PostMix writes and counts the buffers, pauses the device after the
 * last one and wakes Advance. Finish undoes all this, so Start, Advance and Stop belong on one
 * thread.
 */
#include "engine/audio/AudioCapture.h"


#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr auto kStallLimit = std::chrono::seconds(30);

}  // namespace

std::filesystem::path AudioCapture::RequestedFile() {
  const char* file = std::getenv("PLUMWICK_AUDIO_CAPTURE");
  return file ? std::filesystem::path(file) : std::filesystem::path();
}

bool AudioCapture::Start(const std::filesystem::path& file, int bufferFrames, double clockSeconds) {
  Stop();
  device_ = Mixer::Instance().Device();
  if (device_ == 0) {
    Log::Error("Audio capture: the mixer's device is not open");
    return false;
  }
  std::FILE* out = std::fopen(file.string().c_str(), "wb");
  if (!out) {
    Log::Error("Audio capture: cannot write " + file.string());
    return false;
  }
  // Held from here on: the audio thread mixes only inside Advance.
  SDL_LockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 1);
  // No callback can run while the lock is held, so the fields are set before PostMix is hooked in
  // and can read them.
  file_ = out;
  bufferFrames_ = bufferFrames;
  origin_ = clockSeconds;
  owed_ = written_ = 0;
  failed_ = false;
  Mixer::Instance().SetPostMix(PostMix, this);
  Log::Info("Audio capture: the mix goes to " + file.string() + " on the frame clock");
  return true;
}

void AudioCapture::PostMix(void* capture, Uint8* stream, int length) {
  auto& self = *static_cast<AudioCapture*>(capture);
  std::lock_guard lock(self.mutex_);
  if (std::fwrite(stream, 1, static_cast<size_t>(length), self.file_) != static_cast<size_t>(length)) self.failed_ = true;
  ++self.written_;
  if (self.written_ >= self.owed_ || self.failed_) {
    // On the audio thread the device's lock is already held, so pausing here is immediate: the
    // next pass of SDL's loop mixes nothing, whoever gets the lock first.
    SDL_PauseAudioDevice(self.device_, 1);
    self.caughtUp_.notify_all();
  }
}

void AudioCapture::Advance(double clockSeconds) {
  if (!Active()) return;
  // Counting from the origin keeps remainders: with 1024-frame buffers, 0.1 s is 4410 frames and
  // owes 4 buffers, and the 314 frames left over count towards the next call.
  const auto frames = static_cast<int64_t>(std::floor((clockSeconds - origin_) * audio_format::kFrequency));
  const int64_t owed = frames / bufferFrames_;
  bool stalled = false, failed = false;
  {
    std::unique_lock lock(mutex_);
    if (owed <= written_) return;
    owed_ = owed;
    // mutex_ stays held until wait_for releases it, so PostMix cannot report before the wait has
    // begun.
    SDL_PauseAudioDevice(device_, 0);
    SDL_UnlockAudioDevice(device_);
    stalled = !caughtUp_.wait_for(lock, kStallLimit, [this] { return written_ >= owed_ || failed_; });
    failed = failed_;
  }
  // Taken only after mutex_ is released: PostMix locks mutex_ while its thread holds the device
  // lock, so the opposite order here could deadlock.
  SDL_LockAudioDevice(device_);
  if (failed) {
    Log::Error("Audio capture: writing the mix failed; the capture ends");
    Finish(true);
  } else if (stalled) {
    Log::Error("Audio capture: the audio thread mixed nothing for " + std::to_string(kStallLimit.count()) +
               " s; the capture ends");
    Finish(true);
  }
}

void AudioCapture::Finish(bool resume) {
  if (!Active()) return;
  // Unhooked before the unlock, so that no callback reaches the file once it is closed.
  Mixer::Instance().SetPostMix(nullptr, nullptr);  // under the device's lock, which this thread holds
  if (resume) SDL_PauseAudioDevice(device_, 0);
  SDL_UnlockAudioDevice(device_);
  std::fclose(file_);
  file_ = nullptr;
  device_ = 0;
}

}  // namespace engine
