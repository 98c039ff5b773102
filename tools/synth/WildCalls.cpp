#include "tools/synth/WildCalls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/synth/Instruments.h"

namespace synth {
namespace {

// An animal's throat: a sum of harmonics of `pitch`, each weighted by a resonance around
// `vowel` (the mouth's first resonance) and `bright` (the second). `edge` keeps the upper
// harmonics strong (brassy, buzzy); `tremble` shakes loudness `rate` times a second.
struct Throat {
  Path pitch, vowel, bright;
  double edge = 0.5;
  double tremble = 0;
  double rate = 0;
};

void Sing(Buffer& out, double at, double length, const Throat& throat, float gain) {
  constexpr int kHarmonics = 30;
  std::vector<double> phase(kHarmonics, 0.0);
  const int64_t first = Frames(at);
  const int64_t count = std::min(Frames(length), out.Frames() - first);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f0 = throat.pitch.At(t);
    const double r1 = throat.vowel.At(t), r2 = throat.bright.At(t);
    double sum = 0;
    for (int k = 0; k < kHarmonics; ++k) {
      const double hz = f0 * (k + 1);
      if (hz > 10000) break;
      phase[static_cast<size_t>(k)] += kTau * hz / kRate;
      const double d1 = (hz - r1) / 220, d2 = (hz - r2) / 380;
      const double weight = 0.06 + std::exp(-d1 * d1) + 0.6 * std::exp(-d2 * d2);
      sum += std::sin(phase[static_cast<size_t>(k)]) * weight * std::pow(1.0 / (k + 1), 1 - throat.edge);
    }
    const double shape = std::min({1.0, t / 0.03, (length - t) / (0.3 * length)});
    const double shake = 1 - throat.tremble * (0.5 + 0.5 * std::sin(kTau * throat.rate * t));
    out.At(first + i, 0) += static_cast<float>(sum * shape * shake * gain);
  }
}

}  // namespace

Buffer Ribbit() {
  // Each croak is a fast train of throat clicks (the pulses give the "rrr"), low then higher.
  Buffer out(1, Frames(0.62), false);
  Throat rib{{{{0, 170}, {0.14, 190}}}, {{{0, 450}, {0.14, 600}}}, {{{0, 1300}, {0.14, 1500}}}, 0.75, 0.85, 34};
  Throat bit{{{{0, 230}, {0.16, 250}}}, {{{0, 550}, {0.16, 700}}}, {{{0, 1500}, {0.16, 1700}}}, 0.75, 0.85, 38};
  Sing(out, 0.0, 0.16, rib, 1.0f);
  Sing(out, 0.3, 0.2, bit, 0.9f);
  return out;
}

Buffer Howl() {
  // "Aa" sliding up into a long "oooo" that sags at the end; a soft, breathy voice.
  Buffer out(1, Frames(1.7), false);
  Throat howl{{{{0, 330}, {0.35, 520}, {1.1, 560}, {1.6, 400}}},
              {{{0, 750}, {0.4, 420}, {1.6, 350}}},
              {{{0, 1300}, {0.4, 800}, {1.6, 700}}},
              0.2, 0.06, 5.5};
  Sing(out, 0.02, 1.62, howl, 1.0f);
  Noise noise(41);
  NoiseHit(out, 0.02, Biquad::BandPass(1100, 0.9), 0.08, 0.5, 1.2, 0.05f, noise);
  return out;
}

Buffer Trumpet() {
  // A bright, buzzy blare that swoops up, wavers at the top and drops away.
  Buffer out(1, Frames(1.05), false);
  Throat blare{{{{0, 300}, {0.18, 620}, {0.7, 600}, {1.0, 420}}},
               {{{0, 800}, {0.2, 1100}, {1.0, 900}}},
               {{{0, 1800}, {0.2, 2500}, {1.0, 2000}}},
               0.92, 0.15, 9};
  Sing(out, 0.0, 1.0, blare, 1.0f);
  Noise noise(43);
  NoiseHit(out, 0.0, Biquad::BandPass(2600, 1.0), 0.01, 0.15, 0.5, 0.08f, noise);
  return out;
}

Buffer Bleat() {
  // "Meh-eh-eh": one breath whose loudness and pitch tremble quickly.
  Buffer out(1, Frames(0.9), false);
  Throat meh{{{{0, 430}, {0.1, 520}, {0.8, 470}}},
             {{{0, 500}, {0.1, 650}, {0.8, 600}}},
             {{{0, 1700}, {0.1, 2000}, {0.8, 1900}}},
             0.6, 0.7, 7.5};
  Sing(out, 0.0, 0.85, meh, 1.0f);
  return out;
}

Buffer Splash() {
  // A plop (a pitch falling fast) and the spray after it.
  Buffer out(1, Frames(0.6), false);
  Noise noise(47);
  Glide(out, 0, 900, 260, 0.02, 0.001, 0.05, 0.12, 0.8f);
  NoiseHit(out, 0.02, Biquad::BandPass(2500, 0.8), 0.005, 0.12, 0.5, 0.6f, noise);
  NoiseHit(out, 0.0, Biquad::LowPass(500, 0.7), 0.002, 0.05, 0.2, 0.5f, noise);
  for (int i = 0; i < 6; ++i) {
    const double when = 0.08 + 0.05 * i + 0.02 * noise.Uniform();
    const double pitch = 700 + 500 * noise.Uniform();
    Glide(out, when, pitch, pitch * 1.8, 0.01, 0.001, 0.015, 0.04, 0.25f);
  }
  return out;
}

Buffer Boing() {
  // A gentle spring: a low note whose pitch wobbles up and down and settles.
  Buffer out(1, Frames(0.5), false);
  double phase = 0;
  for (int64_t i = 0; i < out.Frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = 260 + 90 * std::exp(-t * 6) * std::sin(kTau * 9 * t);
    phase += kTau * f / kRate;
    const double a = std::min(1.0, t / 0.005) * std::exp(-t * 7);
    out.At(i, 0) = static_cast<float>((std::sin(phase) + 0.3 * std::sin(2 * phase)) * a);
  }
  return out;
}

Buffer Thump() {
  // A soft, dull landing: a low knock and a puff of snow.
  Buffer out(1, Frames(0.45), false);
  Noise noise(53);
  Glide(out, 0, 160, 60, 0.03, 0.002, 0.07, 0.3, 1.0f);
  NoiseHit(out, 0, Biquad::LowPass(900, 0.7), 0.002, 0.08, 0.35, 0.6f, noise);
  NoiseHit(out, 0.01, Biquad::BandPass(3000, 0.7), 0.01, 0.1, 0.4, 0.15f, noise);
  return out;
}

}  // namespace synth
