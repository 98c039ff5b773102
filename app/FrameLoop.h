// FrameLoop: the game's frame loop, one frame per RunOneFrame call (a browser host calls it from
// its own animation callback; the desktop loop calls WaitForNextFrame in between).
//
// Notes
// - With --fixed-dt every frame lasts the fixed time and is drawn and shown: frame N of a run is
//   the same whatever the machine. Otherwise frames follow the real clock and a FramePacer
//   decides which are shown and how soon the next one comes (full rate while touched or while
//   something moves, fewer frames a second while only ambient motion runs, none while still).
// - Screenshots are taken of frame N (counted from 0) whether or not that frame is shown.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "Display.h"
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
};

}  // namespace app
