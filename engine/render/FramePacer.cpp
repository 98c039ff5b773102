#include "engine/render/FramePacer.h"

#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"

namespace engine {

bool FramePacer::FrameRan(double now, bool redraw) {
  frameStart_ = now;
  if (Input::TouchCount() > 0 || !Input::Keys().empty()) lastInput_ = now;

  RenderSystem* renderer = RenderSystem::Current();
  QuadRenderer::Fingerprint drawn;
  if (renderer) {
    drawn = renderer->Quads().GetFingerprint();
    renderer->Quads().ResetFingerprint();
  }
  const bool pixelsChanged = device_.TakeChanged();
  const bool steadyChanged = !shownAny_ || drawn.steady != shown_.steady || pixelsChanged || redraw;
  const bool changed = steadyChanged || drawn.all != shown_.all;
  if (steadyChanged) lastSteadyChange_ = now;

  if (now - lastInput_ < settings_.idleDelay || now - lastSteadyChange_ < settings_.motionGrace) rate_ = Rate::Full;
  else rate_ = changed ? Rate::Ambient : Rate::Still;

  if (!changed) {
    device_.Discard();
    return false;
  }
  device_.Submit();
  shown_ = drawn;
  shownAny_ = true;
  return true;
}

}  // namespace engine
