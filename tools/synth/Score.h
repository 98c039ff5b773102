// Score: the little text notation the tunes are written in.
//
//   melody  "C5:2 E5:2 G5:4 | A5:2 r:2 F#5:4"   pitch (or r for a rest) and length in steps;
//                                                 "|" ends a bar, and every bar must be full
//   chords  "C F G7 Am | ..."                     one chord per bar: root, then m, 7 or m7
//
// A malformed score stops the build with the bar and the note at fault, so a tune can only ever
// be made of whole bars — which is what makes the loops join.
#pragma once

#include <string_view>
#include <vector>

namespace synth {

struct ScoreNote {
  int start;   // steps from the beginning of the tune
  int length;  // steps
  int midi;    // MIDI note number
};

struct Chord {
  int root;                     // pitch class, 0 = C
  std::vector<int> intervals;   // semitones above the root, root included
};

// MIDI note number of "C5", "F#4", "Bb3" (C4 = 60). Throws std::runtime_error when malformed.
int ParsePitch(std::string_view name);
// The notes of a melody (rests leave gaps); `bars` receives the number of bars.
std::vector<ScoreNote> ParseMelody(std::string_view text, int stepsPerBar, int& bars);
std::vector<Chord> ParseChords(std::string_view text);

}  // namespace synth
