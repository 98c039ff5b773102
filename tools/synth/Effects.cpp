#include "tools/synth/Effects.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/Instruments.h"

namespace synth {

Buffer PiecePickup(double from, double to) {
  Buffer out(1, Frames(0.22), false);
  Glide(out, 0, from, to, 0.035, 0.003, 0.06, 0.22, 1.0f);
  Glide(out, 0, 2 * from, 2 * to, 0.035, 0.003, 0.04, 0.22, 0.18f);
  return out;
}

Buffer PieceDrop(double bellMidi) {
  Buffer out(1, Frames(0.9), false);
  Noise noise(7);
  // The knock of the piece settling into its place...
  Glide(out, 0, 260, 110, 0.015, 0.001, 0.035, 0.15, 1.0f);
  NoiseHit(out, 0, Biquad::LowPass(2200, 0.7), 0.0005, 0.006, 0.03, 0.35f, noise);
  // ...and a two-note chime saying "well done".
  Strike(out, kMarimba, Note{0.015, MidiFrequency(bellMidi), 0.08, 0.55f});
  Strike(out, kMarimba, Note{0.085, MidiFrequency(bellMidi + 7), 0.12, 0.5f});
  return out;
}

Buffer Finish() {
  Buffer out(1, Frames(2.2), false);
  // Up the C major chord, then the chord itself with a shimmer on top.
  const int arpeggio[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i)
    Strike(out, kGlockenspiel, Note{0.1 * i, MidiFrequency(arpeggio[i]), 0.12, 0.5f});
  for (int midi : {84, 88, 91}) Strike(out, kMusicBox, Note{0.55, MidiFrequency(midi), 0.7, 0.4f});
  Strike(out, kMarimba, Note{0.55, MidiFrequency(60), 0.7, 0.45f});
  const int sparkle[] = {91, 93, 96, 98, 100, 103};
  for (int i = 0; i < 6; ++i)
    Strike(out, kGlockenspiel, Note{0.6 + 0.05 * i, MidiFrequency(sparkle[i]), 0.05, 0.16f});
  return out;
}

Buffer Pop() {
  Buffer out(1, Frames(0.15), false);
  Noise noise(11);
  NoiseHit(out, 0, Biquad::BandPass(1800, 0.7), 0.0003, 0.01, 0.06, 1.0f, noise);
  Glide(out, 0, 520, 140, 0.012, 0.0005, 0.03, 0.14, 0.8f);
  return out;
}

Buffer Rotate() {
  Buffer out(1, Frames(0.11), false);
  Noise noise(13);
  Glide(out, 0, 700, 560, 0.01, 0.0005, 0.015, 0.06, 0.5f);  // the wooden body
  NoiseHit(out, 0, Biquad::BandPass(3500, 2.0), 0.0003, 0.003, 0.02, 1.0f, noise);
  Glide(out, 0, 3000, 2600, 0.004, 0.0003, 0.004, 0.02, 0.4f);
  NoiseHit(out, 0.045, Biquad::BandPass(2800, 2.0), 0.0003, 0.003, 0.02, 0.7f, noise);
  Glide(out, 0.045, 2500, 2200, 0.004, 0.0003, 0.004, 0.02, 0.3f);
  return out;
}

Buffer Water() {
  const double length = 2.4;
  Buffer out(1, Frames(length), false);
  Noise noise(17);
  // The flow: low rushing noise swelling slowly, with a faint brighter trickle.
  Biquad low = Biquad::LowPass(600, 0.7);
  Biquad trickle = Biquad::BandPass(1300, 1.5);
  for (int64_t i = 0; i < out.Frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double swell = 0.7 + 0.3 * std::sin(kTau * 0.9 * t);
    out.At(i, 0) = static_cast<float>((low.Step(noise.Next()) * 0.9 + trickle.Step(noise.Next()) * 0.12) * swell);
  }
  // Bubbles: little rising chirps scattered through the flow.
  for (int b = 0; b < 36; ++b) {
    const double at = 0.05 + noise.Uniform() * (length - 0.6);
    const double pitch = 320 + noise.Uniform() * 600;
    Glide(out, at, pitch, pitch * 2.4, 0.015, 0.001, 0.02, 0.06, static_cast<float>(0.25 + 0.3 * noise.Uniform()));
  }
  Fade(out, Frames(0.15), Frames(0.7));
  return out;
}

Buffer Rub() {
  // Four strokes in one second, so the loop is whole strokes; filtered round the loop (Signal.h).
  Buffer bright(1, Frames(1.0), true);
  Buffer body(1, Frames(1.0), true);
  Noise noise(19);
  for (int64_t i = 0; i < bright.Frames(); ++i) {
    bright.At(i, 0) = noise.Next();
    body.At(i, 0) = noise.Next();
  }
  FilterLoop(bright, Biquad::BandPass(2200, 0.9));
  FilterLoop(body, Biquad::LowPass(700, 0.7));
  bright.Mix(body, 0.6f);
  for (int64_t i = 0; i < bright.Frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double stroke = std::sin(kTau / 2 * 4 * t);
    bright.At(i, 0) *= static_cast<float>(0.25 + 0.75 * stroke * stroke);
  }
  return bright;
}

namespace {

// How strongly a mouth shaped with formants f1 and f2 passes a harmonic at `hz`.
double Formants(double hz, double f1, double f2) {
  auto peak = [hz](double centre, double width) { return std::exp(-std::pow((hz - centre) / width, 2)); };
  return 0.08 + peak(f1, 180) + 0.7 * peak(f2, 320) + 0.25 * peak(3000, 500);
}

}  // namespace

// A voice of harmonics whose pitch follows `pitch` while the mouth's two formants follow f1 and f2,
// added into `out` from `at`; `buzz` flattens the harmonics' fall-off (a reedy, nasal voice).
void Voice(Buffer& out, double at, double length, const Curve& pitch, const Curve& f1, const Curve& f2, double buzz,
           float gain) {
  constexpr int kHarmonics = 24;
  double phase[kHarmonics] = {};
  const int64_t first = Frames(at);
  for (int64_t i = 0; i < Frames(length) && first + i < out.Frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f0 = Contour(pitch, t) * (1 + 0.012 * std::sin(kTau * 6.0 * t));
    const double a = std::min({1.0, t / 0.04, (length - t) / (0.25 * length)});
    double v = 0;
    for (int k = 0; k < kHarmonics; ++k) {
      const double hz = f0 * (k + 1);
      if (hz > 9000) break;
      phase[k] += kTau * hz / kRate;
      v += std::sin(phase[k]) * Formants(hz, Contour(f1, t), Contour(f2, t)) / (1 + buzz * k);
    }
    out.At(first + i, 0) += static_cast<float>(v * a * gain);
  }
}

Buffer Meow() {
  // Pitch up and down while the mouth opens from "m" through "ee" and "a" to "ow".
  Buffer out(1, Frames(0.85), false);
  Voice(out, 0, 0.85, {{0, 470}, {0.22, 720}, {0.45, 650}, {0.8, 430}},
        {{0, 300}, {0.12, 420}, {0.35, 850}, {0.6, 700}, {0.85, 420}},
        {{0, 1200}, {0.12, 2300}, {0.35, 1500}, {0.6, 1000}, {0.85, 850}}, 0.35, 1.0f);
  return out;
}

Buffer Quack() {
  // Two short, reedy "qua-ack"s, the second a little lower.
  Buffer out(1, Frames(0.62), false);
  const Curve f1{{0, 600}, {0.08, 950}, {0.24, 800}};
  const Curve f2{{0, 1300}, {0.08, 1700}, {0.24, 1500}};
  Voice(out, 0.0, 0.24, {{0, 330}, {0.06, 380}, {0.24, 290}}, f1, f2, 0.08, 1.0f);
  Voice(out, 0.32, 0.28, {{0, 300}, {0.07, 350}, {0.28, 260}}, f1, f2, 0.08, 0.9f);
  return out;
}

Buffer Hoot() {
  // "Hoo... hoo-hoo": soft, round "oo"s with a breath of air, the last one falling away.
  Buffer out(1, Frames(1.1), false);
  Noise noise(23);
  const Curve f1{{0, 320}, {0.3, 360}};
  const Curve f2{{0, 700}, {0.3, 760}};
  Voice(out, 0.0, 0.34, {{0, 360}, {0.08, 410}, {0.34, 380}}, f1, f2, 1.5, 1.0f);
  Voice(out, 0.5, 0.2, {{0, 380}, {0.2, 395}}, f1, f2, 1.5, 0.8f);
  Voice(out, 0.74, 0.36, {{0, 400}, {0.1, 405}, {0.36, 330}}, f1, f2, 1.5, 0.9f);
  for (double at : {0.0, 0.5, 0.74}) NoiseHit(out, at, Biquad::BandPass(900, 1.2), 0.02, 0.05, 0.15, 0.12f, noise);
  return out;
}

Buffer Blub() {
  // "Blub-blub-blub": three round bubbles rising in pitch, each with a little wet knock.
  Buffer out(1, Frames(0.75), false);
  Noise noise(29);
  const double starts[] = {0.0, 0.22, 0.44};
  for (int i = 0; i < 3; ++i) {
    const double base = 260 + 90 * i;
    Glide(out, starts[i], base, base * 2.6, 0.03, 0.002, 0.06, 0.18, 0.9f);
    NoiseHit(out, starts[i], Biquad::LowPass(900, 0.7), 0.0005, 0.01, 0.05, 0.25f, noise);
  }
  return out;
}

}  // namespace synth
