// Effects: the game's one-shot and looping sounds, each a small recipe over the instruments.
// All are mono; `Rub` is a loop (circular, whole strokes), the rest start and end in silence.
#pragma once

#include "tools/synth/Signal.h"

namespace synth {

Buffer PiecePickup(double from, double to);  // a soft rising "bloop" as a piece leaves the panel
Buffer PieceDrop(double bellMidi);           // a wooden knock and a bright note as a piece lands
Buffer Finish();                             // the jingle of a finished puzzle
Buffer Pop();                                // a balloon popping
Buffer Rotate();                             // the ratchet click of a quarter turn
Buffer Water();                              // water flowing through the pipes, with bubbles
Buffer Rub();                                // scrubbing, back and forth; loops while the finger rubs
Buffer Meow();                               // a friendly cat's "mee-ow": the voice of level 1's animal
Buffer Quack();                              // a duck's "quack-quack": the voice of level 2's animal
Buffer Hoot();                               // an owl's "hoo, hoo-hoo": the voice of level 3's animal
Buffer Blub();                               // a fish's bubbly "blub-blub-blub": the voice of level 4's animal

}  // namespace synth
