// WildCalls: the voices of the river, snow-hill, savanna and mountain animals, and the effects of
// their pictures. Mono, each starting and ending in silence.
#pragma once

#include "tools/synth/Signal.h"

namespace synth {

Buffer Ribbit();   // a frog's "rib-bit": two short throaty croaks, the second higher
Buffer Howl();     // a wolf's soft "aa-oooo": rising, held and falling away, never loud
Buffer Trumpet();  // an elephant's trumpet: a brassy blare that swoops up and falls back
Buffer Bleat();    // a goat's "meh-eh-eh": a bright, trembling bleat
Buffer Splash();   // something small dropping into water
Buffer Boing();    // a soft springy wobble, for a tap that shakes something loose
Buffer Thump();    // a soft, snowy thump of something landing

}  // namespace synth
