#include "engine/audio/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/ClipStream.h"

namespace engine {
namespace {

void ApplyGain(int16_t* samples, int64_t count, float gain) {
  if (gain == 1.0f) return;
  for (int64_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(std::lrint(samples[i] * gain));
}

}  // namespace

void MixVoice(int /*channel*/, void* stream, int length, void* state) {
  auto& voice = *static_cast<VoiceState*>(state);
  auto* samples = static_cast<int16_t*>(stream);

  if (voice.ended.load(std::memory_order_acquire)) {
    std::memset(stream, 0, static_cast<size_t>(length));
    return;
  }
  // The mixer never hands over a stretch that runs past the end of the clip, so a position at the
  // end means this stretch opens the next pass.
  int64_t position = voice.position.load(std::memory_order_relaxed);
  if (position >= voice.length) {
    if (!voice.loop.load(std::memory_order_acquire)) {
      voice.ended.store(true, std::memory_order_release);
      std::memset(stream, 0, static_cast<size_t>(length));
      return;
    }
    position = 0;
  }

  ApplyGain(samples, length / static_cast<int>(sizeof(int16_t)), voice.volume.load(std::memory_order_relaxed));

  position += length;
  voice.position.store(position, std::memory_order_relaxed);
  if (position >= voice.length && !voice.loop.load(std::memory_order_acquire))
    voice.ended.store(true, std::memory_order_release);
}

void MixStreamedVoice(int /*channel*/, void* stream, int length, void* state) {
  using audio_format::kBytesPerFrame;
  using audio_format::kChannels;
  auto& voice = *static_cast<VoiceState*>(state);
  auto* samples = static_cast<int16_t*>(stream);
  const int64_t frames = length / kBytesPerFrame;
  const int64_t passFrames = voice.length / kBytesPerFrame;

  int64_t done = 0;
  if (!voice.ended.load(std::memory_order_acquire)) {
    int64_t position = voice.position.load(std::memory_order_relaxed) / kBytesPerFrame;
    // Unlike a chunk, a stretch may run across the end of a pass: the next pass follows at once.
    while (done < frames) {
      if (position >= passFrames) {
        if (!voice.loop.load(std::memory_order_acquire)) break;
        position = 0;
      }
      const int64_t wanted = std::min(frames - done, passFrames - position);
      const int64_t got = voice.stream->Read(samples + done * kChannels, wanted);
      done += got;
      position += got;
      if (got < wanted) break;  // the stream runs short
    }
    voice.position.store(position * kBytesPerFrame, std::memory_order_relaxed);
    const bool passOver = position >= passFrames && !voice.loop.load(std::memory_order_acquire);
    const bool dry = done < frames && voice.stream->Failed() && voice.stream->Buffered() == 0;
    if (passOver || dry) voice.ended.store(true, std::memory_order_release);
  }
  ApplyGain(samples, done * kChannels, voice.volume.load(std::memory_order_relaxed));
  std::memset(samples + done * kChannels, 0, static_cast<size_t>(frames - done) * kBytesPerFrame);
}

}  // namespace engine
