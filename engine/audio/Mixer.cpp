#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// What SDL_MixAudioFormat does for 16-bit samples at full volume: add, then clip.
void AddClipped(Uint8* out, const Uint8* in, int length) {
  const int count = length / static_cast<int>(sizeof(int16_t));
  for (int i = 0; i < count; ++i) {
    int16_t a, b;
    // The buffers are plain bytes, so samples are copied out and back rather than read through a
    // cast pointer, which would need aligned memory.
    std::memcpy(&a, out + i * sizeof(int16_t), sizeof a);
    std::memcpy(&b, in + i * sizeof(int16_t), sizeof b);
    // The sum is taken in int, where it cannot overflow: 30000 + 10000 gives 40000, which is
    // stored as 32767 instead of wrapping to a negative sample.
    const int sum = std::clamp(int{a} + int{b}, int{std::numeric_limits<int16_t>::min()},
                               int{std::numeric_limits<int16_t>::max()});
    const auto clipped = static_cast<int16_t>(sum);
    std::memcpy(out + i * sizeof(int16_t), &clipped, sizeof clipped);
  }
}

// Holds the device's lock for a change from outside the audio thread (nothing to hold while closed).
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : _device(device) {
    if (_device) SDL_LockAudioDevice(_device);
  }
  ~DeviceLock() {
    if (_device) SDL_UnlockAudioDevice(_device);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID _device;
};

void MixChannel(int index, MixerChannel& channel, Uint8* out, int length, std::vector<Uint8>& scratch) {
  int done = 0;
  while (channel.chunk && done < length) {
    const size_t left = channel.chunk->length - channel.position;
    // The smaller of the room left in the buffer and the bytes left in the pass. With 4096 bytes
    // to fill and 1000 left in the chunk, the effects get 1000 bytes, and the next pass continues
    // at byte 1000 of the buffer.
    const int stretch = static_cast<int>(std::min<size_t>(static_cast<size_t>(length - done), left));
    // Open sizes the scratch buffer for a whole device buffer, so the audio thread normally has
    // nothing to allocate here.
    if (scratch.size() < static_cast<size_t>(stretch)) scratch.resize(static_cast<size_t>(stretch));
    // Effects rewrite the copy, because the chunk itself is played again on the next pass and may
    // be shared with other channels.
    std::memcpy(scratch.data(), channel.chunk->bytes + channel.position, static_cast<size_t>(stretch));
    for (const MixerChannel::Effect& effect : channel.effects) effect.function(index, scratch.data(), stretch, effect.state);
    AddClipped(out + done, scratch.data(), stretch);
    done += stretch;
    channel.position += static_cast<size_t>(stretch);
    if (channel.position < channel.chunk->length) continue;
    // A pass is over: the next one starts with the next stretch.
    channel.position = 0;
    // kPlayForever is -1 and matches neither branch, so such a channel keeps its chunk and starts
    // over.
    if (channel.passesLeft > 0) {
      --channel.passesLeft;
    } else if (channel.passesLeft == 0) {
      channel.chunk = nullptr;
      channel.effects.clear();  // keeps its storage: nothing is freed on the audio thread
    }
  }
}

}  // namespace

void MixChannels(std::span<MixerChannel> channels, Uint8* out, int length, std::vector<Uint8>& scratch) {
  std::memset(out, 0, static_cast<size_t>(length));
  for (size_t i = 0; i < channels.size(); ++i)
    if (!channels[i].paused) MixChannel(static_cast<int>(i), channels[i], out, length, scratch);
}

Mixer& Mixer::Instance() {
  // Never destroyed, like the device that owns what it plays.
  static Mixer* mixer = new Mixer();
  return *mixer;
}

std::string Mixer::Open(int frequency, SDL_AudioFormat format, int channels, int bufferFrames) {
  Close();
  SDL_AudioSpec wanted{};
  wanted.freq = frequency;
  wanted.format = format;
  wanted.channels = static_cast<Uint8>(channels);
  wanted.samples = static_cast<Uint16>(bufferFrames);
  wanted.callback = Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) return SDL_GetError();
  _spec = obtained;
  _scratch.assign(obtained.size, 0);
  _device = device;
  SDL_PauseAudioDevice(_device, 0);
  return {};
}

void Mixer::Close() {
  if (!_device) return;
  SDL_CloseAudioDevice(_device);  // waits for the audio thread
  _device = 0;
  _spec = {};
  for (MixerChannel& channel : _channels) channel = MixerChannel{};
  _postMix = nullptr;
  _postMixState = nullptr;
}

void Mixer::Callback(void* mixer, Uint8* stream, int length) {
  auto& self = *static_cast<Mixer*>(mixer);
  MixChannels(self._channels, stream, length, self._scratch);
  if (self._postMix) self._postMix(self._postMixState, stream, length);
}

bool Mixer::Valid(int channel) const {
  if (channel >= 0 && static_cast<size_t>(channel) < _channels.size()) return true;
  SDL_SetError("no mixer channel %d (there are %d)", channel, static_cast<int>(_channels.size()));
  return false;
}

int Mixer::AllocateChannels(int count) {
  DeviceLock lock(_device);
  _channels.resize(static_cast<size_t>(std::max(count, 0)));
  return static_cast<int>(_channels.size());
}

bool Mixer::Play(int channel, const Chunk* chunk, int passes) {
  DeviceLock lock(_device);
  if (!Valid(channel)) return false;
  if (!chunk || chunk->length == 0 || passes == 0 || passes < kPlayForever) {
    SDL_SetError("nothing to play on mixer channel %d", channel);
    return false;
  }
  MixerChannel& slot = _channels[static_cast<size_t>(channel)];
  slot.chunk = chunk;
  slot.position = 0;
  slot.passesLeft = passes == kPlayForever ? kPlayForever : passes - 1;
  slot.paused = false;
  return true;
}

void Mixer::Halt(int channel) {
  DeviceLock lock(_device);
  if (!Valid(channel)) return;
  MixerChannel& slot = _channels[static_cast<size_t>(channel)];
  slot.chunk = nullptr;
  slot.position = 0;
  slot.paused = false;
  slot.effects.clear();
}

bool Mixer::AddEffect(int channel, ChannelEffect effect, void* state) {
  DeviceLock lock(_device);
  if (!Valid(channel)) return false;
  if (!effect) {
    SDL_SetError("no effect function for mixer channel %d", channel);
    return false;
  }
  _channels[static_cast<size_t>(channel)].effects.push_back({effect, state});
  return true;
}

void Mixer::RemoveEffects(int channel) {
  DeviceLock lock(_device);
  if (Valid(channel)) _channels[static_cast<size_t>(channel)].effects.clear();
}

void Mixer::PauseAll() {
  DeviceLock lock(_device);
  for (MixerChannel& channel : _channels)
    if (channel.chunk) channel.paused = true;
}

void Mixer::ResumeAll() {
  DeviceLock lock(_device);
  for (MixerChannel& channel : _channels) channel.paused = false;
}

void Mixer::SetPostMix(PostMix callback, void* state) {
  DeviceLock lock(_device);
  _postMix = callback;
  _postMixState = state;
}

}  // namespace engine
