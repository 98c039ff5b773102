#include "tools/synth/Instruments.h"

#include <algorithm>
#include <vector>

namespace synth {
namespace {

// Warm wooden bar: the strong fourth-ish overtone of a tuned bar, short-lived.
constexpr Partial kMarimbaPartials[] = {{1.0, 1.0, 0.42}, {3.93, 0.22, 0.07}, {2.0, 0.04, 0.2}};
// Plucked steel tine: a clean tone with a bright, quick "tink" on top.
constexpr Partial kMusicBoxPartials[] = {{1.0, 1.0, 0.75}, {2.0, 0.18, 0.35}, {3.0, 0.06, 0.18}, {5.4, 0.05, 0.03}};
// Small bright bars for sparkles.
constexpr Partial kGlockenspielPartials[] = {{1.0, 1.0, 0.6}, {2.76, 0.3, 0.2}, {5.4, 0.12, 0.06}};
// Round plucked bass with a little body.
constexpr Partial kBassPartials[] = {{1.0, 1.0, 0.5}, {2.0, 0.3, 0.25}, {3.0, 0.08, 0.12}};
// Soft chord tone, close to a rounded triangle.
constexpr Partial kPadPartials[] = {{1.0, 1.0, 0.22}, {2.0, 0.12, 0.15}, {3.0, 0.1, 0.12}};

}  // namespace

const StruckVoice kMarimba{kMarimbaPartials, 0.0015, 0.45, 0.2};
const StruckVoice kMusicBox{kMusicBoxPartials, 0.001, 0.6, 0.25};
const StruckVoice kGlockenspiel{kGlockenspielPartials, 0.001, 0.8, 0.3};
const StruckVoice kBass{kBassPartials, 0.004, 0.05, 0.06};
const StruckVoice kPad{kPadPartials, 0.012, 0.02, 0.06};

double MidiFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

void Strike(Buffer& out, const StruckVoice& voice, const Note& note) {
  // Each partial is a rotating phasor with a decaying amplitude, stepped by one multiplication a
  // sample rather than a sine and an exponential.
  struct Oscillator {
    double re, im, stepRe, stepIm, level, fall;
  };
  std::vector<Oscillator> oscillators;
  for (const Partial& p : voice.partials) {
    const double frequency = note.frequency * p.ratio;
    if (frequency >= kRate / 2.0) continue;
    const double w = kTau * frequency / kRate;
    oscillators.push_back({1, 0, std::cos(w), std::sin(w), p.level, std::exp(-1.0 / (p.decay * kRate))});
  }
  const Pan pan(note.pan);
  const double damperAt = note.duration + voice.ring;
  const int64_t first = Frames(note.start);
  const int64_t count = Frames(damperAt + voice.release);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double envelope = std::min(1.0, t / voice.attack);
    if (t > damperAt) envelope *= 0.5 + 0.5 * std::cos(kTau / 2 * (t - damperAt) / voice.release);
    double sample = 0;
    for (Oscillator& o : oscillators) {
      sample += o.level * o.im;
      const double re = o.re * o.stepRe - o.im * o.stepIm;
      o.im = o.im * o.stepRe + o.re * o.stepIm;
      o.re = re;
      o.level *= o.fall;
    }
    out.Add(first + i, static_cast<float>(sample * envelope * note.gain), pan);
  }
}

void Glide(Buffer& out, double start, double from, double to, double glide, double attack, double decay, double length,
           float gain, float position) {
  const Pan pan(position);
  const int64_t first = Frames(start);
  const int64_t count = Frames(length);
  double phase = 0;
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double frequency = to + (from - to) * std::exp(-t / glide);
    phase += kTau * frequency / kRate;
    double envelope = std::min(1.0, t / attack) * std::exp(-t / decay);
    // A short cosine tail so that the last sample is silence.
    const double tail = std::min(0.005, length / 4);
    if (t > length - tail) envelope *= 0.5 + 0.5 * std::cos(kTau / 2 * (t - (length - tail)) / tail);
    out.Add(first + i, static_cast<float>(std::sin(phase) * envelope * gain), pan);
  }
}

void NoiseHit(Buffer& out, double start, Biquad filter, double attack, double decay, double length, float gain,
              Noise& noise, float position) {
  const Pan pan(position);
  const int64_t first = Frames(start);
  const int64_t count = Frames(length);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double envelope = std::min(1.0, t / attack) * std::exp(-t / decay);
    const double tail = std::min(0.005, length / 4);
    if (t > length - tail) envelope *= 0.5 + 0.5 * std::cos(kTau / 2 * (t - (length - tail)) / tail);
    out.Add(first + i, static_cast<float>(filter.Step(noise.Next()) * envelope * gain), pan);
  }
}

}  // namespace synth
