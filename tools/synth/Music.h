// Music: the menu tunes and how a tune becomes a loop. A tune is a melody and one chord per bar
// over a step grid; the accompaniment follows per-bar lanes (one character per step):
//
//   bass    R root, F fifth, O octave, . nothing
//   chord   C the bar's chord, soft and short
//   shaker  x accented, o soft
//   kick    k a soft low thump
//
// Every tune is drawn into a circular buffer a whole number of bars long, with its echo run round
// the loop, so its end flows into its start with no seam.
#pragma once

#include <string>

#include "tools/synth/Instruments.h"
#include "tools/synth/Signal.h"

namespace synth {

struct Song {
  const char* name;
  int stepsPerMinute;  // must divide 60 s of samples evenly, so that bars are whole samples
  int stepsPerBar;
  const char* melody;
  const char* chords;
  const char* bass;
  const char* chord;
  const char* shaker;
  const char* kick;
  const StruckVoice* lead;
  int echoSteps;
};

extern const Song kMenu1;
extern const Song kMenu2;
extern const Song kMenu3;

// The tune as a stereo loop. Throws std::runtime_error for a malformed score.
Buffer RenderSong(const Song& song);

}  // namespace synth
