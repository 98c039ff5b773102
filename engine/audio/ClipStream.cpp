#include "engine/audio/ClipStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/audio/StreamWorker.h"

namespace engine {

using namespace audio_format;

ClipStream::ClipStream(std::filesystem::path file, int64_t passFrames, bool inlineDecoding)
    : _decoder(std::move(file), passFrames),
      _inline(inlineDecoding),
      _ring(std::make_unique<int16_t[]>(static_cast<size_t>(kCapacityFrames) * kChannels)),
      _primed(inlineDecoding) {}

void ClipStream::Refill() {
  // Cleared before looking, so that a reader who asks meanwhile is heard on the next round.
  _refillAsked.store(false, std::memory_order_release);
  if (WantsFill()) Fill();
}

void ClipStream::Fill(int64_t frames) {
  const int64_t target = std::min(frames, kCapacityFrames);
  int64_t written = _written.load(std::memory_order_relaxed);  // only this thread writes it
  while (!_decoder.Failed()) {
    const int64_t buffered = written - _read.load(std::memory_order_acquire);
    if (buffered >= target) break;
    const int64_t at = written % kCapacityFrames;
    const int64_t span = std::min(target - buffered, kCapacityFrames - at);
    if (_decoder.AtPassEnd()) _decoder.Rewind();
    const int64_t got = _decoder.Read(_ring.get() + at * kChannels, span);
    if (got == 0) break;  // failed (a pass always yields its frames otherwise)
    written += got;
    _written.store(written, std::memory_order_release);
  }
  bool fatal = false;
  if (std::string problem = _decoder.TakeProblem(fatal); !problem.empty()) {
    std::lock_guard lock(_problemMutex);
    _problem = std::move(problem);
    _problemFatal = fatal;
  }
  if (_decoder.Failed()) _failed.store(true, std::memory_order_release);
  _primed.store(true, std::memory_order_release);
}

bool ClipStream::WantsFill() const {
  // Once primed, a refill waits until 11025 frames are free, so the decoder works in pieces rather
  // than in trickles.
  return !Failed() && (!Primed() || kCapacityFrames - Buffered() >= kPieceFrames);
}

int64_t ClipStream::Read(int16_t* out, int64_t frames) {
  if (_inline && Buffered() < frames) Fill(frames);
  int64_t read = _read.load(std::memory_order_relaxed);  // only this thread writes it
  const int64_t count = std::min(frames, _written.load(std::memory_order_acquire) - read);
  for (int64_t done = 0; done < count;) {
    const int64_t at = read % kCapacityFrames;
    const int64_t span = std::min(count - done, kCapacityFrames - at);
    std::memcpy(out + done * kChannels, _ring.get() + at * kChannels, static_cast<size_t>(span) * kBytesPerFrame);
    done += span;
    read += span;
  }
  _read.store(read, std::memory_order_release);
  if (!_inline && Buffered() < kCapacityFrames / 2 && !_refillAsked.exchange(true, std::memory_order_acq_rel))
    stream_worker::Wake();
  return count;
}

std::string ClipStream::TakeProblem(bool& fatal) {
  std::lock_guard lock(_problemMutex);
  fatal = _problemFatal;
  return std::exchange(_problem, {});
}

}  // namespace engine
