// HiddenPause: what the game does while nobody can see it (a hidden or minimised window, a
// background tab, a phone held upright behind the page's "turn me" picture): a level pauses as its
// pause button pauses it, so that it shows its pause screen when it is seen again, and no sound is
// made (the audio device stops asking for samples) until it is seen again.
//
// Notes
// - A level pauses only while its pause button could be pressed (its in-game interface shows and
//   it is not paused already); the child unpauses it as after a press of the button.
// - The sound comes back on return whatever was playing; a level's pause screen leaves its music on,
//   as the button does.
// - A run that captures its sound on the frame clock (PLUMWICK_AUDIO_CAPTURE) keeps its device as
//   the capture wants it.
#pragma once

namespace app {

class HiddenPause {
 public:
  HiddenPause() = default;
  HiddenPause(const HiddenPause&) = delete;
  HiddenPause& operator=(const HiddenPause&) = delete;
  // Gives the sound back if it was stopped: the device outlives the one who stopped it.
  ~HiddenPause();

  // Called with what is known now; acts when it changes.
  void SetHidden(bool hidden);
  bool Hidden() const { return _hidden; }

 private:
  bool _hidden = false;
  bool _soundStopped = false;
};

}  // namespace app
