#include "engine/audio/Voice.h"

#include <cmath>
#include <cstring>

namespace engine {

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

  const float gain = voice.volume.load(std::memory_order_relaxed);
  if (gain != 1.0f) {
    const int count = length / static_cast<int>(sizeof(int16_t));
    for (int i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(std::lrint(samples[i] * gain));
  }

  position += length;
  voice.position.store(position, std::memory_order_relaxed);
  if (position >= voice.length && !voice.loop.load(std::memory_order_acquire))
    voice.ended.store(true, std::memory_order_release);
}

}  // namespace engine
