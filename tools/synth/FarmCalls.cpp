#include "tools/synth/FarmCalls.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "tools/synth/Instruments.h"

namespace synth {

namespace {

// The shape of an animal's mouth at one moment: three resonances (centre and width in Hz).
struct Mouth {
  Path f1, f2, f3;
  double w1 = 120, w2 = 220, w3 = 400;
  double nasal = 0;  // 0..1: a dip around 1 kHz and a hum at 250 Hz, the sound through the nose
};

// One syllable: harmonics of a pitch that follows `pitch`, each passed by the mouth's resonances
// at its own frequency. `rough` > 0 beats the voice at that many Hz (a grunt); `breath` mixes in
// air noise shaped like the same mouth. The envelope rises in `attack` and falls over the last
// `release` seconds.
void Syllable(Buffer& out, double at, double length, const Path& pitch, const Mouth& mouth, double attack,
              double release, double rough, float breath, float gain, Noise& noise) {
  constexpr int kHarmonics = 40;
  double phase[kHarmonics] = {};
  double roughPhase = 0;
  Biquad air = Biquad::BandPass(1200, 0.6);
  const int64_t first = Frames(at);
  const int64_t count = Frames(length);
  for (int64_t i = 0; i < count && first + i < out.Frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f0 = pitch.At(t) * (1 + 0.008 * std::sin(kTau * 5.0 * t));
    const double c1 = mouth.f1.At(t), c2 = mouth.f2.At(t), c3 = mouth.f3.At(t);
    auto pass = [&](double hz) {
      auto bell = [hz](double centre, double width) { return 1 / (1 + std::pow((hz - centre) / width, 2)); };
      double p = bell(c1, mouth.w1) + 0.6 * bell(c2, mouth.w2) + 0.25 * bell(c3, mouth.w3);
      if (mouth.nasal > 0) p *= 1 - 0.7 * mouth.nasal * bell(1000, 250);
      return p;
    };
    double v = 0;
    for (int k = 0; k < kHarmonics; ++k) {
      const double hz = f0 * (k + 1);
      if (hz > 12000) break;
      phase[k] += kTau * hz / kRate;
      v += std::sin(phase[k]) * pass(hz) / std::sqrt(k + 1.0);
    }
    if (mouth.nasal > 0) v += mouth.nasal * 0.3 * std::sin(phase[0]) * pass(250);
    if (rough > 0) {
      roughPhase += kTau * rough / kRate;
      v *= 0.55 + 0.45 * std::sin(roughPhase);
    }
    v += breath * air.Step(noise.Next()) * pass(1200);
    const double envelope = std::clamp(std::min(t / attack, (length - t) / release), 0.0, 1.0);
    out.At(first + i, 0) += static_cast<float>(v * envelope * gain);
  }
}

}  // namespace

Buffer Moo() {
  // Lips closed ("mm", low and muffled), then the mouth opens to "oo" and a round "ooh" while the
  // low voice rises a little and sinks back, as a content cow sings it.
  Buffer out(1, Frames(1.5), false);
  Noise noise(31);
  Mouth mouth{{{{0, 220}, {0.25, 260}, {0.55, 420}, {1.4, 380}}},
              {{{0, 600}, {0.25, 650}, {0.55, 850}, {1.4, 760}}},
              {{{0, 2300}, {1.4, 2400}}}, 90, 180, 500, 0.5};
  Syllable(out, 0.0, 1.45, {{{0, 98}, {0.3, 112}, {0.7, 128}, {1.1, 118}, {1.45, 92}}}, mouth, 0.12, 0.45, 0, 0.04f,
           1.0f, noise);
  return out;
}

Buffer Oink() {
  // Two short nasal grunts through the snout, the second a little higher: "oink-oink".
  Buffer out(1, Frames(0.7), false);
  Noise noise(37);
  Mouth mouth{{{{0, 450}, {0.08, 700}, {0.2, 550}}}, {{{0, 1300}, {0.08, 1600}, {0.2, 1400}}},
              {{{0, 2600}, {0.2, 2700}}}, 140, 260, 450, 0.9};
  Syllable(out, 0.0, 0.24, {{{0, 190}, {0.06, 260}, {0.24, 170}}}, mouth, 0.02, 0.08, 38, 0.12f, 1.0f, noise);
  Syllable(out, 0.34, 0.26, {{{0, 210}, {0.06, 290}, {0.26, 180}}}, mouth, 0.02, 0.09, 42, 0.12f, 0.95f, noise);
  return out;
}

Buffer MonkeyCall() {
  // Two round "ooh"s and two wide-open "aah"s, each swooping up, the whole call climbing.
  Buffer out(1, Frames(1.3), false);
  Noise noise(41);
  Mouth ooh{{{{0, 380}}}, {{{0, 850}}}, {{{0, 2500}}}, 110, 200, 450, 0};
  Mouth aah{{{{0, 650}, {0.1, 950}}}, {{{0, 1250}, {0.1, 1500}}}, {{{0, 2800}}}, 150, 260, 450, 0};
  const double starts[] = {0.0, 0.24, 0.52, 0.86};
  const double lengths[] = {0.2, 0.22, 0.28, 0.4};
  for (int i = 0; i < 4; ++i) {
    const double base = 420 + 70 * i;
    const Path pitch{{{0, base}, {lengths[i] * 0.5, base * 1.45}, {lengths[i], base * 1.2}}};
    Syllable(out, starts[i], lengths[i], pitch, i < 2 ? ooh : aah, 0.02, lengths[i] * 0.35, 0, 0.08f,
             i < 2 ? 0.85f : 1.0f, noise);
  }
  return out;
}

Buffer Squeak() {
  // Two tiny, bright chirps that rise and fall, with a thin overtone.
  Buffer out(1, Frames(0.42), false);
  for (double at : {0.0, 0.2}) {
    const double top = at == 0.0 ? 3400 : 3700;
    Glide(out, at, 2500, top, 0.02, 0.004, 0.05, 0.12, 1.0f);
    Glide(out, at + 0.06, top, 2600, 0.02, 0.002, 0.03, 0.08, 0.6f);
    Glide(out, at, 5000, 2 * top, 0.02, 0.004, 0.03, 0.1, 0.15f);
  }
  return out;
}

Buffer PuddleSplash() {
  Buffer out(1, Frames(0.8), false);
  Noise noise(43);
  // The slap on the water...
  NoiseHit(out, 0, Biquad::LowPass(1800, 0.8), 0.002, 0.08, 0.35, 1.0f, noise);
  NoiseHit(out, 0.01, Biquad::BandPass(3200, 1.0), 0.002, 0.04, 0.2, 0.35f, noise);
  // ...and the drops falling back, little bright plinks.
  for (int d = 0; d < 7; ++d) {
    const double at = 0.12 + noise.Uniform() * 0.5;
    const double pitch = 700 + noise.Uniform() * 900;
    Glide(out, at, pitch, pitch * 2.2, 0.01, 0.001, 0.02, 0.05, static_cast<float>(0.3 + 0.2 * noise.Uniform()));
  }
  return out;
}

Buffer Bonk() {
  Buffer out(1, Frames(0.5), false);
  Noise noise(47);
  Glide(out, 0, 320, 150, 0.04, 0.001, 0.12, 0.45, 1.0f);  // the hollow body
  Glide(out, 0, 760, 520, 0.02, 0.001, 0.04, 0.15, 0.35f);
  NoiseHit(out, 0, Biquad::BandPass(2000, 1.2), 0.0005, 0.008, 0.04, 0.5f, noise);
  return out;
}

}  // namespace synth
