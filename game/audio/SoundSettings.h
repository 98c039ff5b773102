// SoundSettings: the parents' music and sound switches, applied to what plays. Music and effects
// are separate groups of audio sources; a switched-off group is silent at once, including the
// sounds already playing, and comes back at its own volumes when switched on again.
#pragma once

namespace plumwick {

class SaveData;

struct SoundSettings {
  // Sets both groups from the saved switches.
  static void Apply(const SaveData& data);
};

}  // namespace plumwick
