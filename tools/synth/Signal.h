// Signal: the sound buffers and small building blocks the synthesiser draws with — a mono or
// stereo buffer that can wrap around (for loops), a repeatable noise source and a biquad filter.
//
// Notes
// - Everything is deterministic: the noise is our own xorshift, never the library's random
//   distributions, so a build always writes the same samples.
// - A circular buffer is the trick behind clean loops: a note or echo that rings past the end is
//   added at the start instead, so the last sample leads into the first as in any other place.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace synth {

inline constexpr int kRate = 44100;
inline constexpr double kTau = 6.283185307179586;

// Where a sound sits between the speakers: constant power, both sides at full value in the
// middle and sqrt(2) on one side at an edge. `position` is -1 (left) .. +1 (right).
struct Pan {
  explicit Pan(float position = 0.0f);
  float left, right;
};

// Samples in -1..1 (before the final level is set), one or two channels.
class Buffer {
 public:
  Buffer(int channels, int64_t frames, bool circular)
      : _channels(channels), _circular(circular), _data(static_cast<size_t>(channels * frames), 0.0f) {}

  int Channels() const { return _channels; }
  int64_t Frames() const { return static_cast<int64_t>(_data.size()) / _channels; }
  bool Circular() const { return _circular; }
  float& At(int64_t frame, int channel) { return _data[static_cast<size_t>(frame * _channels + channel)]; }
  float At(int64_t frame, int channel) const { return _data[static_cast<size_t>(frame * _channels + channel)]; }
  std::vector<float>& Data() { return _data; }
  const std::vector<float>& Data() const { return _data; }

  // Adds a sample at `frame`; a circular buffer wraps, a plain one drops what falls outside.
  // `pan` places it in a stereo buffer.
  void Add(int64_t frame, float value, Pan pan = Pan()) {
    const int64_t frames = Frames();
    if (_circular) {
      if (frame < 0 || frame >= frames) frame = (frame % frames + frames) % frames;
    } else if (frame < 0 || frame >= frames) {
      return;
    }
    if (_channels == 1) {
      At(frame, 0) += value;
    } else {
      At(frame, 0) += value * pan.left;
      At(frame, 1) += value * pan.right;
    }
  }
  // Adds all of `other` (same channel count) scaled by `gain`.
  void Mix(const Buffer& other, float gain = 1.0f);

 private:
  int _channels;
  bool _circular;
  std::vector<float> _data;
};

// Repeatable white noise.
class Noise {
 public:
  explicit Noise(uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  // Uniform in -1..1.
  float Next();
  // Uniform in 0..1.
  double Uniform();

 private:
  uint64_t _state;
};

// Second-order filter in the usual cookbook forms.
class Biquad {
 public:
  static Biquad LowPass(double frequency, double q);
  static Biquad HighPass(double frequency, double q);
  static Biquad BandPass(double frequency, double q);  // peak gain 1
  float Step(float x);

 private:
  double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
  double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Filters a circular buffer in place as the endless loop it is: the filter runs once round to
// settle and the second time round is kept, so there is no start-up transient at the seam.
void FilterLoop(Buffer& buffer, Biquad filter);

// A feedback echo on a circular buffer: each repeat `delayFrames` later and `feedback` quieter,
// alternating sides in stereo. Runs round the loop until the repeats have died away.
void EchoLoop(Buffer& buffer, int64_t delayFrames, float feedback, float wet);

// Peak of all samples, and scaling so that the peak becomes `peak`.
float Peak(const Buffer& buffer);
void Normalize(Buffer& buffer, float peak);

// Multiplies by a linear fade in over the first and a fade out over the last frames.
void Fade(Buffer& buffer, int64_t inFrames, int64_t outFrames);

// Points (seconds, value) that a value moves between in straight lines: a pitch or a resonance
// over a syllable. Before the first point it holds the first value, after the last the last.
using Curve = std::vector<std::pair<double, double>>;
double Contour(const Curve& points, double t);

// A curve as a field of a voice's description.
struct Path {
  Curve points;
  double At(double t) const { return Contour(points, t); }
};

inline int64_t Frames(double seconds) { return static_cast<int64_t>(std::llround(seconds * kRate)); }

}  // namespace synth
