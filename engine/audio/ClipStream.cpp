/*
 * Carries decoded frames from an OggDecoder through a ring to the mixer. Fill appends at written_
 * and Read consumes at read_; both counts only grow, and their difference is what is buffered.
 * Each side publishes its count with a release store after copying, so the other never takes
 * samples not yet written or overwrites samples still being read.
 */
#include "engine/audio/ClipStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/audio/StreamWorker.h"

namespace engine {

using namespace audio_format;

ClipStream::ClipStream(std::filesystem::path file, int64_t passFrames, bool inlineDecoding)
    : decoder_(std::move(file), passFrames),
      inline_(inlineDecoding),
      ring_(std::make_unique<int16_t[]>(static_cast<size_t>(kCapacityFrames) * kChannels)),
      primed_(inlineDecoding) {}

void ClipStream::Refill() {
  // Cleared before looking, so that a reader who asks meanwhile is heard on the next round.
  refillAsked_.store(false, std::memory_order_release);
  if (WantsFill()) Fill();
}

void ClipStream::Fill(int64_t frames) {
  const int64_t target = std::min(frames, kCapacityFrames);
  int64_t written = written_.load(std::memory_order_relaxed);  // only this thread writes it
  while (!decoder_.Failed()) {
    const int64_t buffered = written - read_.load(std::memory_order_acquire);
    if (buffered >= target) break;
    const int64_t at = written % kCapacityFrames;
    // A span stops at the ring's end and the loop goes on from index 0: with both counts at 44000,
    // the first span is 100 frames.
    const int64_t span = std::min(target - buffered, kCapacityFrames - at);
    if (decoder_.AtPassEnd()) decoder_.Rewind();
    const int64_t got = decoder_.Read(ring_.get() + at * kChannels, span);
    if (got == 0) break;  // failed (a pass always yields its frames otherwise)
    written += got;
    written_.store(written, std::memory_order_release);
  }
  bool fatal = false;
  if (std::string problem = decoder_.TakeProblem(fatal); !problem.empty()) {
    std::lock_guard lock(problemMutex_);
    problem_ = std::move(problem);
    problemFatal_ = fatal;
  }
  if (decoder_.Failed()) failed_.store(true, std::memory_order_release);
  primed_.store(true, std::memory_order_release);
}

bool ClipStream::WantsFill() const {
  // Once primed, a refill waits until 11025 frames are free, so the decoder works in pieces rather
  // than in trickles.
  return !Failed() && (!Primed() || kCapacityFrames - Buffered() >= kPieceFrames);
}

int64_t ClipStream::Read(int16_t* out, int64_t frames) {
  if (inline_ && Buffered() < frames) Fill(frames);
  int64_t read = read_.load(std::memory_order_relaxed);  // only this thread writes it
  const int64_t count = std::min(frames, written_.load(std::memory_order_acquire) - read);
  for (int64_t done = 0; done < count;) {
    const int64_t at = read % kCapacityFrames;
    const int64_t span = std::min(count - done, kCapacityFrames - at);
    std::memcpy(out + done * kChannels, ring_.get() + at * kChannels, static_cast<size_t>(span) * kBytesPerFrame);
    done += span;
    read += span;
  }
  read_.store(read, std::memory_order_release);
  // Below 22050 frames the exchange lets only the first such read wake the worker; further reads
  // stay quiet until Refill clears the flag.
  if (!inline_ && Buffered() < kCapacityFrames / 2 && !refillAsked_.exchange(true, std::memory_order_acq_rel))
    stream_worker::Wake();
  return count;
}

std::string ClipStream::TakeProblem(bool& fatal) {
  std::lock_guard lock(problemMutex_);
  fatal = problemFatal_;
  // Leaves the text empty, so the next call reports nothing new.
  return std::exchange(problem_, {});
}

}  // namespace engine
