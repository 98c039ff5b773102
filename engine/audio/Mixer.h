// Mixer: the engine's channel mixer on SDL's audio device. Each channel plays a chunk of samples in
// the mixing format (AudioFormat.h), once, a given number of passes or forever; its effects rewrite
// each stretch of the chunk before it is added to the output; a post-mix callback sees the final
// buffer.
//
// Notes
// - One device per process (`Instance`). Every change from another thread than SDL's audio thread
//   is made under SDL_LockAudioDevice, so once a call such as Halt returns, the callback will not
//   touch what it removed: the caller may free an effect's state at once.
// - An effect is handed one stretch of its channel's chunk at a time, and a stretch never runs past
//   the end of the chunk: when a pass ends inside a buffer, the effect is called again for the
//   next pass (Voice.h counts passes by that).
// - Channels are added to the output one after the other, each clipped to 16 bits as it is added
//   (a chunk played alone is heard exactly as it is).
// - Failing calls return false (or -1) and leave the reason in SDL_GetError.
// - `MixChannels` is the mixing step itself, a plain function of the channels, so it can be run
//   without a device.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Samples the mixer plays: signed 16-bit stereo frames at the mixing frequency, owned elsewhere.
struct Chunk {
  const Uint8* bytes = nullptr;
  size_t length = 0;  // bytes, a whole number of frames
};

// Rewrites `length` bytes of a channel's stretch in place (audio thread).
using ChannelEffect = void (*)(int channel, void* stream, int length, void* state);
// Sees (and may change) the final buffer of every mix (audio thread).
using PostMix = void (*)(void* state, Uint8* stream, int length);

inline constexpr int kPlayForever = -1;

struct MixerChannel {
  struct Effect {
    ChannelEffect function = nullptr;
    void* state = nullptr;
  };

  const Chunk* chunk = nullptr;  // null: the channel is idle
  size_t position = 0;           // bytes of the current pass mixed so far
  int passesLeft = 0;            // passes still to play after the current one, kPlayForever for ever
  bool paused = false;
  std::vector<Effect> effects;   // in the order they were added
};

// Fills `out` (`length` bytes, whole frames) with the sum of the channels that play and are not
// paused, advancing each; a channel whose last pass is over goes idle and loses its effects.
// `scratch` holds a stretch while the effects work on it (grown when too small).
void MixChannels(std::span<MixerChannel> channels, Uint8* out, int length, std::vector<Uint8>& scratch);

class Mixer {
 public:
  static Mixer& Instance();

  // Opens SDL's default output device at the given format, with no changes allowed (SDL converts
  // for the hardware), and starts it. SDL's audio subsystem must be initialised. Empty on success,
  // else why not.
  std::string Open(int frequency, SDL_AudioFormat format, int channels, int bufferFrames);
  // Halts every channel and closes the device.
  void Close();
  bool IsOpen() const { return _device != 0; }
  SDL_AudioDeviceID Device() const { return _device; }
  // The format the device was opened in.
  const SDL_AudioSpec& Spec() const { return _spec; }

  // Makes exactly `count` channels; channels beyond it are halted. Returns the count.
  int AllocateChannels(int count);
  // Plays `chunk` on `channel` from its start, `passes` times (kPlayForever: until halted); the
  // channel's effects stay. False for a channel that does not exist or an empty chunk.
  bool Play(int channel, const Chunk* chunk, int passes);
  // Stops the channel and removes its effects.
  void Halt(int channel);
  bool AddEffect(int channel, ChannelEffect effect, void* state);
  void RemoveEffects(int channel);
  // Pauses every channel playing now; a channel started later plays. ResumeAll continues them
  // where they stood.
  void PauseAll();
  void ResumeAll();
  // Null removes it.
  void SetPostMix(PostMix callback, void* state);

 private:
  Mixer() = default;
  static void Callback(void* mixer, Uint8* stream, int length);
  bool Valid(int channel) const;

  SDL_AudioDeviceID _device = 0;
  SDL_AudioSpec _spec{};
  std::vector<MixerChannel> _channels;
  std::vector<Uint8> _scratch;
  PostMix _postMix = nullptr;
  void* _postMixState = nullptr;
};

}  // namespace engine
