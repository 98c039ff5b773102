#include "tools/synth/Signal.h"

#include <algorithm>

namespace synth {

// The squares of the two gains add up to 2 everywhere. Position 0 gives an eighth turn and gains
// of 1 and 1; +1 gives a quarter turn and gains of 0 and 1.41.
Pan::Pan(float position) {
  const double angle = (static_cast<double>(position) + 1.0) * kTau / 8.0;  // 0 .. quarter turn
  left = static_cast<float>(std::cos(angle) * std::sqrt(2.0));
  right = static_cast<float>(std::sin(angle) * std::sqrt(2.0));
}

void Buffer::Mix(const Buffer& other, float gain) {
  const size_t n = std::min(_data.size(), other._data.size());
  for (size_t i = 0; i < n; ++i) _data[i] += other._data[i] * gain;
}

float Noise::Next() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

double Noise::Uniform() {
  _state ^= _state << 13;
  _state ^= _state >> 7;
  _state ^= _state << 17;
  return static_cast<double>(_state >> 11) * (1.0 / 9007199254740992.0);
}

namespace {
struct Coefficients {
  double w, cosw, alpha;
};
// Expects a frequency between 0 and half of kRate and a positive q. Above that sin(w) turns
// negative, alpha with it, and the filter's output grows without limit.
Coefficients Prepare(double frequency, double q) {
  double w = kTau * frequency / kRate;
  return {w, std::cos(w), std::sin(w) / (2.0 * q)};
}
}  // namespace

Biquad Biquad::LowPass(double frequency, double q) {
  auto [w, c, alpha] = Prepare(frequency, q);
  (void)w;
  Biquad f;
  double a0 = 1 + alpha;
  f._b0 = (1 - c) / 2 / a0;
  f._b1 = (1 - c) / a0;
  f._b2 = (1 - c) / 2 / a0;
  f._a1 = -2 * c / a0;
  f._a2 = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::HighPass(double frequency, double q) {
  auto [w, c, alpha] = Prepare(frequency, q);
  (void)w;
  Biquad f;
  double a0 = 1 + alpha;
  f._b0 = (1 + c) / 2 / a0;
  f._b1 = -(1 + c) / a0;
  f._b2 = (1 + c) / 2 / a0;
  f._a1 = -2 * c / a0;
  f._a2 = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::BandPass(double frequency, double q) {
  auto [w, c, alpha] = Prepare(frequency, q);
  (void)w;
  Biquad f;
  double a0 = 1 + alpha;
  f._b0 = alpha / a0;
  f._b1 = 0;
  f._b2 = -alpha / a0;
  f._a1 = -2 * c / a0;
  f._a2 = (1 - alpha) / a0;
  return f;
}

float Biquad::Step(float x) {
  double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
  _x2 = _x1;
  _x1 = x;
  _y2 = _y1;
  _y1 = y;
  return static_cast<float>(y);
}

void FilterLoop(Buffer& buffer, Biquad filter) {
  const int64_t frames = buffer.Frames();
  for (int channel = 0; channel < buffer.Channels(); ++channel) {
    Biquad f = filter;
    // Only the filter's history matters in this pass; the buffer is unchanged, so the second pass
    // still reads unfiltered samples.
    for (int64_t i = 0; i < frames; ++i) f.Step(buffer.At(i, channel));  // settle round the loop
    for (int64_t i = 0; i < frames; ++i) buffer.At(i, channel) = f.Step(buffer.At(i, channel));
  }
}

void EchoLoop(Buffer& buffer, int64_t delayFrames, float feedback, float wet) {
  const int64_t frames = buffer.Frames();
  const int channels = buffer.Channels();
  // The echo line y[n] = x[n - d] + feedback * y[n - d], swapped between the sides each repeat.
  Buffer echo(channels, frames, true);
  // Enough laps for the feedback to fall to 1e-4. At 0.3 that takes about 7.7 repeats. The floor
  // of 1e-3 keeps the logarithm finite for zero feedback; feedback must stay below 1.
  const int laps = 1 + static_cast<int>(std::ceil(std::log(1e-4) / std::log(std::max(feedback, 1e-3f)) *
                                                  static_cast<double>(delayFrames) / static_cast<double>(frames)));
  for (int lap = 0; lap < laps + 1; ++lap) {
    for (int64_t n = 0; n < frames; ++n) {
      int64_t from = n - delayFrames;
      // Reads the end of the loop as the previous lap left it, which is why one lap is not enough.
      // The double remainder also covers a delay longer than the loop.
      if (from < 0) from = (from % frames + frames) % frames;
      for (int channel = 0; channel < channels; ++channel) {
        int other = channels == 2 ? 1 - channel : channel;
        echo.At(n, channel) = buffer.At(from, other) + feedback * echo.At(from, other);
      }
    }
  }
  buffer.Mix(echo, wet);
}

double Contour(const Curve& points, double t) {
  if (t <= points.front().first) return points.front().second;
  for (size_t i = 1; i < points.size(); ++i)
    if (t <= points[i].first) {
      // Points must be in order of time. Two at the same time make a jump and never divide by
      // zero, because t is already past the earlier one.
      const double f = (t - points[i - 1].first) / (points[i].first - points[i - 1].first);
      return points[i - 1].second + (points[i].second - points[i - 1].second) * f;
    }
  return points.back().second;
}

float Peak(const Buffer& buffer) {
  float peak = 0;
  for (float v : buffer.Data()) peak = std::max(peak, std::fabs(v));
  return peak;
}

void Normalize(Buffer& buffer, float peak) {
  float current = Peak(buffer);
  // Silence stays silence instead of being divided by zero.
  if (current <= 0) return;
  float gain = peak / current;
  for (float& v : buffer.Data()) v *= gain;
}

void Fade(Buffer& buffer, int64_t inFrames, int64_t outFrames) {
  const int64_t frames = buffer.Frames();
  for (int64_t i = 0; i < frames; ++i) {
    double g = 1.0;
    if (inFrames > 0 && i < inFrames) g = static_cast<double>(i) / inFrames;
    // The last frame gets exactly 0: with outFrames = 4 the gains are 0.75, 0.5, 0.25, 0. Where
    // the fades overlap, the smaller gain wins.
    if (outFrames > 0 && i >= frames - outFrames) g = std::min(g, static_cast<double>(frames - 1 - i) / outFrames);
    for (int c = 0; c < buffer.Channels(); ++c) buffer.At(i, c) *= static_cast<float>(g);
  }
}

}  // namespace synth
