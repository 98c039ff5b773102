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
    : options_(options), display_(display), engine_(engine) {
  if (!options.fixedDt && display.Deferred()) pacer_.emplace(*display.Deferred());
}

bool FrameLoop::RunOneFrame() {
  if (options_.frames && frame_ >= *options_.frames) return false;
  display_.PumpEvents();
  if (engine::Application::QuitRequested() || StopSignalReceived()) return false;
  const bool wasHidden = hiddenPause_.Hidden();
  FollowVisibility();
  if (!pacer_ && !display_.PacesFrames() && !options_.fixedDt) std::this_thread::sleep_until(last_ + kFrame);
  const auto now = Clock::now();
  // Time that passed unseen does not happen in the game: the frame after it is an ordinary one.
  if (wasHidden && !hiddenPause_.Hidden()) last_ = now - kFrame;
  // A real frame lasts whole microseconds, what a replay file keeps; a replayed one its recorded time.
  const double dt = static_cast<size_t>(frame_) < options_.frameMicros.size() ? options_.frameMicros[frame_] / 1e6
                    : options_.fixedDt ? *options_.fixedDt
                                       : std::round(std::chrono::duration<double>(now - last_).count() * 1e6) / 1e6;
  last_ = now;
  display_.WaitForPresentedFrame();
  engine_.RunFrame(dt);
  // A frame to be written to a file is drawn whole, even when it looks like the one shown.
  bool screenshotDue = false;
  for (const auto& request : options_.screenshots) screenshotDue |= request.frame == frame_;
  const bool redraw = display_.TakeRedrawAsked() || screenshotDue;
  presentedLast_ = !pacer_ || pacer_->FrameRan(Seconds(now), redraw);
  // After the pacer handed the frame's drawing to the GPU, and before presenting leaves the back
  // buffer undefined, the back buffer holds this frame.
  for (const auto& request : options_.screenshots) {
    if (request.frame != frame_) continue;
    display_.SaveScreenshot(request.file);
    engine::Log::Notice("Screenshot of frame " + std::to_string(frame_) + " written to " + request.file.string());
    ++screenshotsWritten_;
  }
  if (presentedLast_) {
    // At the ambient rate, and at the full rate while only a little moves (a dragged piece), the
    // frame is shown part by part where the display can, so that the back buffer keeps it and the
    // next one is drawn only where it moved; a frame that changed all over waits for the display.
    presentedByParts_ = pacer_ && display_.CanShowParts() &&
                        (pacer_->CurrentRate() != engine::FramePacer::Rate::Full || !pacer_->ShownRegions().empty() ||
                         pacer_->PartsWouldServe());
    if (presentedByParts_) {
      display_.PresentParts(pacer_->ShownRegions());
      pacer_->SetBackBufferKept(true);
    } else {
      display_.Present();
      if (pacer_) pacer_->SetBackBufferKept(display_.PresentKeepsBackBuffer());
    }
    ++framesShown_;
  }
  ++frame_;
  return true;
}

bool FrameLoop::FrameDue() const { return DueIn() <= kEarly; }

double FrameLoop::DueIn() const {
  if (!pacer_ || display_.EventsWaiting()) return 0;
  return std::max(0.0, pacer_->NextFrameAt() - Seconds(Clock::now()));
}

void FrameLoop::SetPageHidden(bool hidden) {
  pageHidden_ = hidden;
  FollowVisibility();
  if (!hidden) last_ = Clock::now() - kFrame;
}

void FrameLoop::FollowVisibility() { hiddenPause_.SetHidden(pageHidden_ || display_.Hidden()); }

void FrameLoop::WaitForNextFrame() {
  if (!pacer_) return;  // fixed steps run flat out; unpaced real time slept before its frame
  // A shown frame at full rate waited for the display already when the display paces.
  if (presentedLast_ && !presentedByParts_ && display_.PacesFrames() &&
      pacer_->CurrentRate() == engine::FramePacer::Rate::Full)
    return;
  display_.WaitForEvent(pacer_->NextFrameAt() - Seconds(Clock::now()));
}

}  // namespace app
