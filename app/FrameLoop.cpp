#include "FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

#include "StopSignals.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace app {
namespace {

constexpr auto kFrame = std::chrono::microseconds(16667);  // 60 frames a second when nothing else paces
// A frame due before the next display frame is nearer runs now (half of a 60 Hz frame).
constexpr double kEarly = 0.008;

}  // namespace

FrameLoop::FrameLoop(const Options& options, Display& display, engine::Engine& engine)
    : _options(options), _display(display), _engine(engine) {
  if (!options.fixedDt && display.Deferred()) _pacer.emplace(*display.Deferred());
}

bool FrameLoop::RunOneFrame() {
  if (_options.frames && _frame >= *_options.frames) return false;
  _display.PumpEvents();
  if (engine::Application::QuitRequested() || StopSignalReceived()) return false;
  const bool wasHidden = _hiddenPause.Hidden();
  FollowVisibility();
  if (!_pacer && !_display.PacesFrames() && !_options.fixedDt) std::this_thread::sleep_until(_last + kFrame);
  const auto now = Clock::now();
  // Time that passed unseen does not happen in the game: the frame after it is an ordinary one.
  if (wasHidden && !_hiddenPause.Hidden()) _last = now - kFrame;
  // A real frame lasts whole microseconds, what a replay file keeps; a replayed one its recorded time.
  const double dt = static_cast<size_t>(_frame) < _options.frameMicros.size() ? _options.frameMicros[_frame] / 1e6
                    : _options.fixedDt ? *_options.fixedDt
                                       : std::round(std::chrono::duration<double>(now - _last).count() * 1e6) / 1e6;
  _last = now;
  _display.WaitForPresentedFrame();
  _engine.RunFrame(dt);
  // A frame to be written to a file is drawn whole, even when it looks like the one shown.
  bool screenshotDue = false;
  for (const auto& request : _options.screenshots) screenshotDue |= request.frame == _frame;
  const bool redraw = _display.TakeRedrawAsked() || screenshotDue;
  _presentedLast = !_pacer || _pacer->FrameRan(Seconds(now), redraw);
  // After the pacer handed the frame's drawing to the GPU, and before presenting leaves the back
  // buffer undefined, the back buffer holds this frame.
  for (const auto& request : _options.screenshots) {
    if (request.frame != _frame) continue;
    _display.SaveScreenshot(request.file);
    engine::Log::Notice("Screenshot of frame " + std::to_string(_frame) + " written to " + request.file.string());
    ++_screenshotsWritten;
  }
  if (_presentedLast) {
    // At the ambient rate, and at the full rate while only a little moves (a dragged piece), the
    // frame is shown part by part where the display can, so that the back buffer keeps it and the
    // next one is drawn only where it moved; a frame that changed all over waits for the display.
    _presentedByParts = _pacer && _display.CanShowParts() &&
                        (_pacer->CurrentRate() != engine::FramePacer::Rate::Full || !_pacer->ShownRegions().empty() ||
                         _pacer->PartsWouldServe());
    if (_presentedByParts) {
      _display.PresentParts(_pacer->ShownRegions());
      _pacer->SetBackBufferKept(true);
    } else {
      _display.Present();
      if (_pacer) _pacer->SetBackBufferKept(_display.PresentKeepsBackBuffer());
    }
    ++_framesShown;
  }
  ++_frame;
  return true;
}

bool FrameLoop::FrameDue() const { return DueIn() <= kEarly; }

double FrameLoop::DueIn() const {
  if (!_pacer || _display.EventsWaiting()) return 0;
  return std::max(0.0, _pacer->NextFrameAt() - Seconds(Clock::now()));
}

void FrameLoop::SetPageHidden(bool hidden) {
  _pageHidden = hidden;
  FollowVisibility();
  if (!hidden) _last = Clock::now() - kFrame;
}

void FrameLoop::FollowVisibility() { _hiddenPause.SetHidden(_pageHidden || _display.Hidden()); }

void FrameLoop::WaitForNextFrame() {
  if (!_pacer) return;  // fixed steps run flat out; unpaced real time slept before its frame
  // A shown frame at full rate waited for the display already when the display paces.
  if (_presentedLast && !_presentedByParts && _display.PacesFrames() &&
      _pacer->CurrentRate() == engine::FramePacer::Rate::Full)
    return;
  _display.WaitForEvent(_pacer->NextFrameAt() - Seconds(Clock::now()));
}

}  // namespace app
