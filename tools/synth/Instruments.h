// Instruments: the voices the music and the sound effects are drawn with. A struck instrument is
// a table of partials (frequency ratio, level, decay time) under one attack and a damper; the rest
// are short noise or pitch-glide hits.
#pragma once

#include <span>

#include "tools/synth/Signal.h"

namespace synth {

struct Note {
  double start = 0;       // seconds
  double frequency = 440;
  double duration = 0.25;  // seconds until the damper falls
  float gain = 1;
  float pan = 0;           // -1 left .. +1 right
};

struct Partial {
  double ratio;      // of the note's frequency
  double level;
  double decay;      // seconds for the partial to fall to 1/e
};

struct StruckVoice {
  std::span<const Partial> partials;
  double attack;   // seconds of linear rise
  double ring;     // seconds the note rings on after its duration before the damper
  double release;  // seconds the damper takes to silence it
};

// The instruments of the menu music and the jingles.
extern const StruckVoice kMarimba;
extern const StruckVoice kMusicBox;
extern const StruckVoice kGlockenspiel;
extern const StruckVoice kBass;
extern const StruckVoice kPad;

// Adds one struck note (the note's own ring and release included).
void Strike(Buffer& out, const StruckVoice& voice, const Note& note);

// A sine whose pitch glides exponentially from `from` to `to` Hz with time constant `glide`,
// under an attack and an exponential decay; rendered for `length` seconds.
void Glide(Buffer& out, double start, double from, double to, double glide, double attack, double decay, double length,
           float gain, float pan = 0);

// A burst of filtered noise: attack, exponential decay, `length` seconds.
void NoiseHit(Buffer& out, double start, Biquad filter, double attack, double decay, double length, float gain,
              Noise& noise, float pan = 0);

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
double MidiFrequency(double midi);

}  // namespace synth
