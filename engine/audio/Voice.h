// Voice: the audio-thread half of one playing clip. AudioDevice keeps one VoiceState per busy
// mixer channel and registers `MixVoice` as that channel's effect; the mixer then hands every
// stretch of the clip it is about to mix to `MixVoice`, which applies the volume, counts the
// position and decides at the end of each pass whether the voice loops or ends.
//
// A streamed clip (ClipStream.h) plays on a channel whose chunk is silence, looping: its effect,
// `MixStreamedVoice`, writes the stream's samples over that silence, so the mixer still does the
// mixing and the pausing while the samples come from the stream's ring.
//
// Notes
// - Channels always play their chunk looping forever; ending a non-looping voice is done here by
//   writing silence after the last sample and raising `ended`. That is what lets the loop flag
//   change while the voice plays, with sample accuracy, which a channel's count of passes cannot do.
// - Everything the main thread and the audio thread share is an atomic. The main thread frees a
//   VoiceState only after halting its channel, which removes the effect under the device's lock.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

class ClipStream;

struct VoiceState {
  VoiceState(int64_t lengthBytes, float volume, bool loop, ClipStream* stream = nullptr)
      : length(lengthBytes), stream(stream), volume(volume), loop(loop) {}

  const int64_t length;                  // bytes of one pass of the clip (> 0)
  ClipStream* const stream;              // where a streamed clip's samples come from, else null
  std::atomic<float> volume;             // gain 0..1 applied to every sample
  std::atomic<bool> loop;                // read at the end of each pass
  std::atomic<bool> ended{false};        // the last sample of the last pass has been mixed
  std::atomic<int64_t> position{0};      // bytes of the current pass mixed so far
};

// Mixer effect callback (runs on the audio thread); `state` is the channel's VoiceState.
void MixVoice(int channel, void* stream, int length, void* state);
// The same for a streamed clip: fills the stretch from the state's ClipStream. When the stream
// runs short, the rest of the stretch is silence and the voice goes on from where it stood once
// samples are there again; a stream that failed ends the voice when it runs dry.
void MixStreamedVoice(int channel, void* stream, int length, void* state);

}  // namespace engine
