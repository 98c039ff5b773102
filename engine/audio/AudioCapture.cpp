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
  _device = Mixer::Instance().Device();
  if (_device == 0) {
    Log::Error("Audio capture: the mixer's device is not open");
    return false;
  }
  std::FILE* out = std::fopen(file.string().c_str(), "wb");
  if (!out) {
    Log::Error("Audio capture: cannot write " + file.string());
    return false;
  }
  // Held from here on: the audio thread mixes only inside Advance.
  SDL_LockAudioDevice(_device);
  SDL_PauseAudioDevice(_device, 1);
  _file = out;
  _bufferFrames = bufferFrames;
  _origin = clockSeconds;
  _owed = _written = 0;
  _failed = false;
  Mixer::Instance().SetPostMix(PostMix, this);
  Log::Info("Audio capture: the mix goes to " + file.string() + " on the frame clock");
  return true;
}

void AudioCapture::PostMix(void* capture, Uint8* stream, int length) {
  auto& self = *static_cast<AudioCapture*>(capture);
  std::lock_guard lock(self._mutex);
  if (std::fwrite(stream, 1, static_cast<size_t>(length), self._file) != static_cast<size_t>(length)) self._failed = true;
  ++self._written;
  if (self._written >= self._owed || self._failed) {
    // On the audio thread the device's lock is already held, so pausing here is immediate: the
    // next pass of SDL's loop mixes nothing, whoever gets the lock first.
    SDL_PauseAudioDevice(self._device, 1);
    self._caughtUp.notify_all();
  }
}

void AudioCapture::Advance(double clockSeconds) {
  if (!Active()) return;
  const auto frames = static_cast<int64_t>(std::floor((clockSeconds - _origin) * audio_format::kFrequency));
  const int64_t owed = frames / _bufferFrames;
  bool stalled = false, failed = false;
  {
    std::unique_lock lock(_mutex);
    if (owed <= _written) return;
    _owed = owed;
    SDL_PauseAudioDevice(_device, 0);
    SDL_UnlockAudioDevice(_device);
    stalled = !_caughtUp.wait_for(lock, kStallLimit, [this] { return _written >= _owed || _failed; });
    failed = _failed;
  }
  SDL_LockAudioDevice(_device);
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
  Mixer::Instance().SetPostMix(nullptr, nullptr);  // under the device's lock, which this thread holds
  if (resume) SDL_PauseAudioDevice(_device, 0);
  SDL_UnlockAudioDevice(_device);
  std::fclose(_file);
  _file = nullptr;
  _device = 0;
}

}  // namespace engine
