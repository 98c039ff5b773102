/*
 * Holds the menu tunes as text and draws one into a stereo loop. RenderSong first checks the step
 * grid and the lanes, then parses melody and chords, and draws sound only once both agree on the
 * number of bars. The lead has a circular buffer to itself so that the echo touches nothing else;
 * bass, pad, shaker and kick share a second one, which is mixed in last.
 */
#include "tools/synth/Music.h"

#include <cstring>
#include <stdexcept>

#include "tools/synth/Score.h"

namespace synth {

// A bouncy march in C major: 16 bars of 4/4 at 120 beats a minute, counted in eighths (32 s).
const Song kMenu1{
    "menu_1", 240, 8,
    "C5:2 E5:2 G5:2 E5:2 | F5:2 A5:2 G5:2 F5:2 | E5:2 G5:2 D5:4 | C5:2 E5:1 G5:1 C6:4 |"
    "A5:2 G5:2 E5:2 C5:2 | F5:3 E5:1 D5:2 F5:2 | E5:2 G5:2 C6:2 G5:2 | D5:2 E5:1 F5:1 G5:2 r:2 |"
    "A5:2 A5:2 C6:2 A5:2 | G5:2 E5:2 C5:4 | D5:2 F5:2 A5:2 F5:2 | G5:3 F5:1 E5:2 D5:2 |"
    "E5:1 F5:1 G5:2 G5:2 E5:2 | A5:1 B5:1 C6:2 A5:2 E5:2 | F5:2 A5:2 D5:2 F5:2 | G5:2 D5:2 B4:2 D5:2",
    "C F G C | Am F C G | F C Dm G | C Am F G",
    "R...F...", "..C...C.", "oxoxoxox", "k...k...", &kMarimba, 3};

// A music-box waltz in G major: 24 bars of 3/4 at 144 beats a minute (30 s).
const Song kMenu2{
    "menu_2", 144, 3,
    "B4:1 D5:1 G5:1 | B5:2 A5:1 | A5:1 F#5:1 D5:1 | E5:2 F#5:1 | A5:1 F#5:1 A5:1 | C6:2 A5:1 |"
    "B5:1 G5:1 D5:1 | G5:3 | E5:1 G5:1 C6:1 | C6:2 B5:1 | B5:1 G5:1 D5:1 | D5:2 G5:1 |"
    "A5:1 G5:1 E5:1 | D5:2 F#5:1 | E5:1 A5:1 G5:1 | F#5:3 | B4:1 D5:1 G5:1 | B5:2 A5:1 |"
    "G5:1 E5:1 C6:1 | A5:2 E5:1 | D5:1 G5:1 B5:1 | A5:2 F#5:1 | G5:1 D5:1 B4:1 | F#4:1 A4:1 C5:1",
    "G G D D | D D7 G G | C C G G | A7 D A7 D | G G C Am | G D7 G D7",
    "R..", ".CC", ".oo", "...", &kMusicBox, 2};

// A skipping tune in F major: 20 bars of 6/8, counted in eighths at 240 a minute (30 s).
const Song kMenu3{
    "menu_3", 240, 6,
    "C5:2 F5:1 A5:2 F5:1 | C6:3 A5:3 | D6:2 Bb5:1 F5:2 D5:1 | E5:2 G5:1 C6:3 |"
    "A5:2 G5:1 F5:2 A5:1 | D5:2 F5:1 A5:3 | G5:2 E5:1 C5:2 E5:1 | F5:3 C5:3 |"
    "D5:2 F5:1 Bb5:2 D6:1 | C6:2 A5:1 F5:3 | G5:2 Bb5:1 D6:2 Bb5:1 | C6:2 G5:1 E5:3 |"
    "F5:2 A5:1 C6:2 A5:1 | Bb5:2 A5:1 G5:2 F5:1 | E5:2 G5:1 Bb5:2 G5:1 | A5:3 F5:3 |"
    "D5:2 F5:1 A5:2 D6:1 | D6:2 C6:1 Bb5:3 | G5:2 A5:1 Bb5:2 E5:1 | E5:2 G5:1 Bb4:3",
    "F F Bb C | F Dm C7 F | Bb F Gm C | F Bb C7 F | Dm Bb C7 C7",
    "R..F..", "..C..C", "xooxoo", "k..k..", &kGlockenspiel, 3};

namespace {

// RenderSong indexes the lanes by step with no bounds check of its own, so a wrong length has to
// stop here. Only the length is tested: a stray letter passes, and in the bass lane it sounds the
// root.
void CheckLane(const Song& song, const char* lane, const char* what) {
  if (static_cast<int>(std::strlen(lane)) != song.stepsPerBar)
    throw std::runtime_error(std::string(song.name) + ": the " + what + " lane must have one character per step");
}

// Steps from `step` to the next event of the lane, going round the bar.
int StepsToNext(const char* lane, int steps, int step) {
  // In "R...F..." step 4 finds the R of the next bar at d = 4, since (4 + 4) % 8 is 0.
  for (int d = 1; d < steps; ++d)
    if (lane[(step + d) % steps] != '.') return d;
  // A lone event lasts until it comes round again: the R of "R.." gets 3 steps.
  return steps;
}

}  // namespace

Buffer RenderSong(const Song& song) {
  // At 240 steps a minute a step is 2646000 / 240 = 11025 frames. With a remainder, the integer
  // division below would shorten every step and shift the tempo.
  if ((60 * kRate) % song.stepsPerMinute != 0)
    throw std::runtime_error(std::string(song.name) + ": a step must be a whole number of samples");
  CheckLane(song, song.bass, "bass");
  CheckLane(song, song.chord, "chord");
  CheckLane(song, song.shaker, "shaker");
  CheckLane(song, song.kick, "kick");

  int bars = 0;
  const std::vector<ScoreNote> melody = ParseMelody(song.melody, song.stepsPerBar, bars);
  const std::vector<Chord> chords = ParseChords(song.chords);
  // The band loop indexes the chords by bar, so a shorter list would be read past its end.
  if (static_cast<int>(chords.size()) != bars)
    throw std::runtime_error(std::string(song.name) + ": " + std::to_string(bars) + " bars of melody but " +
                             std::to_string(chords.size()) + " chords");

  const int64_t stepFrames = 60 * kRate / song.stepsPerMinute;
  const double step = static_cast<double>(stepFrames) / kRate;
  const int64_t frames = stepFrames * song.stepsPerBar * bars;

  // The lead with its echo.
  Buffer lead(2, frames, true);
  for (const ScoreNote& n : melody) {
    const bool downbeat = n.start % song.stepsPerBar == 0;
    Strike(lead, *song.lead,
           Note{n.start * step, MidiFrequency(n.midi), n.length * step * 0.9, downbeat ? 0.55f : 0.47f, 0.15f});
  }
  // Has to follow the last lead note, because the echo is built from the finished buffer. In
  // menu_1 the delay is 3 * 11025 = 33075 frames, or 0.75 s.
  EchoLoop(lead, song.echoSteps * stepFrames, 0.3f, 0.3f);

  // The accompaniment, bar by bar.
  Buffer band(2, frames, true);
  // One generator runs through the whole song, so the shaker hits differ from one another while a
  // second rendering gives the same samples.
  Noise noise(0x5eed + static_cast<uint64_t>(song.stepsPerBar));
  const int steps = song.stepsPerBar;
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& chord = chords[static_cast<size_t>(bar)];
    const int bassRoot = 36 + chord.root;                // C2 .. B2
    // Folds the root into the octave above G3 so that the chords stay close together: C gives 55 +
    // 5 = 60 and F gives 55 + 10 = 65. The + 12 keeps the remainder from going negative.
    const int padRoot = 55 + (chord.root - 7 + 12) % 12;  // G3 .. F#4
    for (int s = 0; s < steps; ++s) {
      const double t = (bar * steps + s) * step;
      if (char b = song.bass[s]; b != '.') {
        const int midi = bassRoot + (b == 'F' ? 7 : b == 'O' ? 12 : 0);
        Strike(band, kBass, Note{t, MidiFrequency(midi), StepsToNext(song.bass, steps, s) * step * 0.85, 0.5f, -0.05f});
      }
      if (song.chord[s] == 'C') {
        for (int interval : chord.intervals)
          Strike(band, kPad, Note{t, MidiFrequency(padRoot + interval), step * 0.8, 0.11f, -0.25f});
      }
      if (char h = song.shaker[s]; h != '.') {
        NoiseHit(band, t, Biquad::HighPass(7000, 0.8), 0.002, 0.018, 0.08, h == 'x' ? 0.09f : 0.05f, noise,
                 s % 2 ? 0.35f : -0.35f);
      }
      if (song.kick[s] == 'k') Glide(band, t, 130, 50, 0.03, 0.002, 0.1, 0.3, 0.45f);
    }
  }

  // The sum is returned at the level it comes out; WriteWav refuses samples beyond -1..1, so the
  // level has to be settled before writing.
  lead.Mix(band);
  return lead;
}

}  // namespace synth
