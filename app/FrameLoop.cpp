#include "FrameLoop.h"

#include <string>
#include <thread>

#include "StopSignals.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace app {
namespace {

constexpr auto kFrame = std::chrono::microseconds(16667);  // 60 frames a second when nothing else paces

}  // namespace

FrameLoop::FrameLoop(const Options& options, Display& display, engine::Engine& engine)
    : _options(options), _display(display), _engine(engine) {
  if (!options.fixedDt && display.Deferred()) _pacer.emplace(*display.Deferred());
}

bool FrameLoop::RunOneFrame() {
  if (_options.frames && _frame >= *_options.frames) return false;
  _display.PumpEvents();
  if (engine::Application::QuitRequested() || StopSignalReceived()) return false;
  if (!_pacer && !_display.PacesFrames() && !_options.fixedDt) std::this_thread::sleep_until(_last + kFrame);
  const auto now = Clock::now();
  const double dt = _options.fixedDt ? *_options.fixedDt : std::chrono::duration<double>(now - _last).count();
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
    // At the ambient rate the frame is shown part by part where the display can, so that the back
    // buffer keeps it and the next one is drawn only where it moved.
    if (_pacer && _pacer->CurrentRate() != engine::FramePacer::Rate::Full && _display.CanShowParts()) {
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

void FrameLoop::WaitForNextFrame() {
  if (!_pacer) return;  // fixed steps run flat out; unpaced real time slept before its frame
  // A shown frame at full rate waited for the display already when the display paces.
  if (_presentedLast && _display.PacesFrames() && _pacer->CurrentRate() == engine::FramePacer::Rate::Full) return;
  _display.WaitForEvent(_pacer->NextFrameAt() - Seconds(Clock::now()));
}

}  // namespace app
