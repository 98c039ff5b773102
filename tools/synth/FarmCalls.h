// FarmCalls: the voices of the farm, garden, jungle and kitchen animals, and the few effects
// their pictures need. All are mono and start and end in silence.
#pragma once

#include "tools/synth/Signal.h"

namespace synth {

Buffer Moo();          // a cow's deep, friendly "mmmoooo", rising and settling
Buffer Oink();         // a pig's nasal, grunty "oink-oink"
Buffer MonkeyCall();   // a monkey's "ooh-ooh-aah-aah", climbing as it gets excited
Buffer Squeak();       // a mouse's tiny "squeak-squeak"
Buffer PuddleSplash();  // something landing in a puddle: a wet slap and a few drops
Buffer Bonk();         // a hollow wooden knock, a coconut landing on a drum

}  // namespace synth
