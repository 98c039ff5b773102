#include "engine/render/FramePacer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/DirtyRegions.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Above this share of the window, drawing it all costs no more than the passes of a part.
constexpr double kMostOfTheWindow = 0.6;

}  // namespace

std::vector<RectInt> FramePacer::ChangedRegions(const QuadRenderer& quads) const {
  if (quads.AmbientOffWindow()) return {};
  // The ambient quads that changed, where they were and where they are; all of them when their
  // number changed.
  const auto& now = quads.AmbientQuads();
  const bool sameCount = now.size() == shownAmbient_.size();
  std::vector<RectInt> changed;
  for (size_t i = 0; i < std::max(now.size(), shownAmbient_.size()); ++i) {
    if (sameCount && now[i].looks == shownAmbient_[i].looks) continue;
    if (i < shownAmbient_.size()) changed.push_back(shownAmbient_[i].bounds);
    if (i < now.size()) changed.push_back(now[i].bounds);
  }
  std::vector<RectInt> regions = CoverRegions(std::move(changed));
  const double window = double(quads.ScreenWidth()) * quads.ScreenHeight();
  if (regions.empty() || AreaOf(regions) > kMostOfTheWindow * window) return {};
  return regions;
}

bool FramePacer::FrameRan(double now, bool redraw) {
  frameStart_ = now;
  if (Input::TouchCount() > 0 || !Input::Keys().empty()) lastInput_ = now;

  RenderSystem* renderer = RenderSystem::Current();
  QuadRenderer::Fingerprint drawn;
  if (renderer) drawn = renderer->Quads().GetFingerprint();
  const bool pixelsChanged = device_.TakeChanged();
  const bool steadyChanged = !shownAny_ || drawn.steady != shown_.steady || pixelsChanged || redraw;
  const bool changed = steadyChanged || drawn.all != shown_.all;
  if (steadyChanged) lastSteadyChange_ = now;

  if (now - lastInput_ < settings_.idleDelay || now - lastSteadyChange_ < settings_.motionGrace) rate_ = Rate::Full;
  else rate_ = changed ? Rate::Ambient : Rate::Still;
  if (rate_ == Rate::Still) {
    const double due = Engine::Exists() ? Engine::Current().NextDueIn() : settings_.stillMaxSleep;
    stillWait_ = std::clamp(due, settings_.ambientInterval, std::max(settings_.ambientInterval, settings_.stillMaxSleep));
  }

  if (!changed) {
    device_.Discard();
    if (renderer) renderer->Quads().ResetFingerprint();
    return false;
  }
  shownRegions_.clear();
  if (!steadyChanged && rate_ == Rate::Ambient && backBufferKept_ && renderer)
    shownRegions_ = ChangedRegions(renderer->Quads());
  if (shownRegions_.empty()) device_.Submit();
  else device_.SubmitInside(shownRegions_);
  shown_ = drawn;
  shownAny_ = true;
  if (renderer) {
    shownAmbient_ = renderer->Quads().AmbientQuads();
    renderer->Quads().ResetFingerprint();
  }
  return true;
}

}  // namespace engine
