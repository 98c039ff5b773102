// AudioFormat: the one sample format the engine mixes in. The device is opened in exactly this
// format (SDL converts for the hardware when it must), so every clip is decoded to it once and its
// length in seconds follows from its size alone.
#pragma once

namespace engine::audio_format {

inline constexpr int kFrequency = 44100;      // frames per second
inline constexpr int kChannels = 2;           // interleaved left, right
inline constexpr int kBytesPerSample = 2;     // signed 16-bit, native byte order
inline constexpr int kBytesPerFrame = kChannels * kBytesPerSample;

}  // namespace engine::audio_format
