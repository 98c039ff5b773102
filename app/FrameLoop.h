// FrameLoop: the game's frame loop, one frame per RunOneFrame call (a browser host calls it from
// its own animation callback; the desktop loop calls WaitForNextFrame in between).
//
// Notes
// - With --fixed-dt every frame lasts the fixed time and is drawn and shown: frame N of a run is
//   the same whatever the machine. Otherwise frames follow the real clock and a FramePacer
//   decides which are shown and how soon the next one comes (full rate while touched or while
//   something moves, fewer frames a second while only ambient motion runs, none while still).
// - Screenshots are taken of frame N (counted from 0) whether or not that frame is shown.
// - A host that is called back every display frame (the browser) asks FrameDue first and runs a
//   frame only when the pacer wants one or an event waits, so that a still screen costs it no
//   more than the callback.
// - While the window is hidden or minimised (or the page says it cannot be seen) a level pauses
//   and the sound stops (HiddenPause); the first frame after it counts no more than a frame's
//   time, however long nobody looked.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "Display.h"
#include "HiddenPause.h"
#include "Options.h"
#include "engine/core/Engine.h"
#include "engine/render/FramePacer.h"

namespace app {

class FrameLoop {
 public:
  FrameLoop(const Options& options, Display& display, engine::Engine& engine);

  // Runs one frame; false when the run is over (the frame limit, or a quit).
  bool RunOneFrame();
  // Sleeps until the next frame is due or an event arrives (the desktop loop).
  void WaitForNextFrame();
  // True when a frame should run now (the pacer's next frame is due, or an event waits).
  bool FrameDue() const;
  // Seconds until the pacer's next frame is due (0: now); an event may come first.
  double DueIn() const;
  // The page's word on whether it can be seen (a browser tab in the background, a page covered).
  void SetPageHidden(bool hidden);

  long long FramesRun() const { return _frame; }
  size_t ScreenshotsWritten() const { return _screenshotsWritten; }
  size_t FramesShown() const { return _framesShown; }

 private:
  using Clock = std::chrono::steady_clock;
  double Seconds(Clock::time_point t) const { return std::chrono::duration<double>(t - _start).count(); }

  const Options& _options;
  Display& _display;
  engine::Engine& _engine;
  std::optional<engine::FramePacer> _pacer;  // real-time runs only
  Clock::time_point _start = Clock::now();
  Clock::time_point _last = _start;
  long long _frame = 0;
  size_t _screenshotsWritten = 0;
  size_t _framesShown = 0;
  bool _presentedLast = false;
  bool _presentedByParts = false;  // the last frame shown was copied in, not swapped: no wait for the display
  bool _pageHidden = false;
  HiddenPause _hiddenPause;

  // Pauses or resumes as the window and the page can be seen now.
  void FollowVisibility();
};

}  // namespace app
