#include "engine/render/FramePacer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/DirtyRegions.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Above this share of the window, drawing it all costs no more than the passes of a part.
constexpr double kMostOfTheWindow = 0.6;

// Motion that speeds up or slows down is planned at most this many ambient intervals ahead: the
// guess of its speed holds for a short while only.
constexpr double kLongestUnsteadyWait = 2;

// How far the farthest corner went. A quad that only moved, turned or grew maps each of its
// points by the same affine change, so none of its pixels went farther than a corner.
double FarthestCorner(const QuadRenderer::AmbientQuad& a, const QuadRenderer::AmbientQuad& b) {
  double farthest = 0;
  for (size_t k = 0; k < a.corners.size(); ++k)
    farthest = std::max(farthest, std::hypot(double(a.corners[k].x) - b.corners[k].x, double(a.corners[k].y) - b.corners[k].y));
  return farthest;
}

}  // namespace

FramePacer::AmbientChange FramePacer::CompareAmbient(const QuadRenderer& quads, bool settled) const {
  AmbientChange change;
  if (quads.AmbientOffWindow()) return change;
  const auto& now = quads.AmbientQuads();
  std::vector<RectInt> rects;  // where the quads drawn were and are
  const auto draw = [&](size_t i) {
    change.drawn.push_back(i);
    if (i < _shownAmbient.size()) rects.push_back(_shownAmbient[i].bounds);
    if (i < now.size()) rects.push_back(now[i].bounds);
  };
  std::vector<size_t> waiting;
  if (now.size() != _shownAmbient.size()) {
    for (size_t i = 0; i < std::max(now.size(), _shownAmbient.size()); ++i) draw(i);  // all of them
  } else {
    for (size_t i = 0; i < now.size(); ++i) {
      if (now[i].looks == _shownAmbient[i].looks) continue;
      const bool slight = now[i].appearance == _shownAmbient[i].appearance &&
                          FarthestCorner(now[i], _shownAmbient[i]) < _settings.ambientStep;
      if (slight && !settled) waiting.push_back(i);
      else draw(i);
    }
  }
  if (change.drawn.empty()) {
    change.kind = waiting.empty() ? AmbientChange::Kind::UpToDate : AmbientChange::Kind::Wait;
    return change;
  }
  // A frame shown anyway takes along what has gone a good part of a step, so that the frames
  // right after find nothing due; one that shows nothing (all of it off the window) does not.
  if (std::any_of(rects.begin(), rects.end(), [](const RectInt& r) { return r.width > 0 && r.height > 0; }))
    std::erase_if(waiting, [&](size_t i) {
      if (FarthestCorner(now[i], _shownAmbient[i]) < _settings.ambientAlign * _settings.ambientStep) return false;
      draw(i);
      return true;
    });
  // A waiting quad that the rectangles touch is drawn too, or it would show partly where it was
  // and partly where it is; the rectangles grow with it.
  for (bool grew = true; grew;) {
    change.regions = CoverRegions(rects);
    grew = false;
    std::erase_if(waiting, [&](size_t i) {
      for (const RectInt& r : change.regions)
        if (Overlap(r, now[i].bounds) || Overlap(r, _shownAmbient[i].bounds)) {
          draw(i);
          return grew = true;
        }
      return false;
    });
  }
  change.leftBehind = !waiting.empty();
  const double window = double(quads.ScreenWidth()) * quads.ScreenHeight();
  if (change.regions.empty()) change.kind = AmbientChange::Kind::Hidden;
  else if (AreaOf(change.regions) > kMostOfTheWindow * window) change.kind = AmbientChange::Kind::Whole;
  else change.kind = AmbientChange::Kind::Parts;
  return change;
}

void FramePacer::Record(const QuadRenderer::Fingerprint& drawn, const AmbientChange& change) {
  _shown = drawn;
  _shownAny = true;
  RenderSystem* renderer = RenderSystem::Current();
  if (!renderer) return;
  const auto& now = renderer->Quads().AmbientQuads();
  if (change.kind == AmbientChange::Kind::Whole || !change.leftBehind) {
    _shownAmbient = now;
    _behind = false;
    return;
  }
  for (size_t i : change.drawn) _shownAmbient[i] = now[i];  // the same number: some waited
  _behind = true;
}

void FramePacer::PlanAmbientWait(const std::vector<QuadRenderer::AmbientQuad>& quads, double now) {
  // How fast each quad went since the frame before (its mean speed over that interval).
  const double interval = now - _previousAt;
  std::vector<double> speeds;
  bool known = interval > 0 && quads.size() == _previousAmbient.size();
  for (size_t i = 0; known && i < quads.size(); ++i) {
    known = quads[i].appearance == _previousAmbient[i].appearance;
    speeds.push_back(FarthestCorner(quads[i], _previousAmbient[i]) / interval);
  }
  known = known && speeds.size() == _previousSpeeds.size() && quads.size() == _shownAmbient.size() &&
          _previousInterval > 0;
  double wait = _settings.stillMaxSleep;
  for (size_t i = 0; known && i < speeds.size(); ++i) {
    const double was = _previousSpeeds[i], is = speeds[i];
    const double left = std::max(0.0, _settings.ambientReach - FarthestCorner(quads[i], _shownAmbient[i]));
    if (std::fabs(is - was) <= 0.1 * std::max(is, was)) {  // steady: it keeps its speed
      if (is > 0) wait = std::min(wait, left / is);
      continue;
    }
    // Motion that starts, or more than doubles its speed, may be anywhere by the next interval.
    known = was > 0 && is <= 2 * was;
    if (!known) break;
    // Speeding up or slowing down smoothly (an eased curve): bounded by the speed it will have at
    // the end of the longest wait allowed, were it to speed up further as it did; the means are
    // the speeds at the middles of their intervals.
    const double speedingUp = std::max(0.0, is - was) / ((interval + _previousInterval) / 2);
    const double longest = kLongestUnsteadyWait * _settings.ambientInterval;
    const double bound = is + speedingUp * (interval / 2 + longest);
    wait = std::min(wait, bound > 0 ? std::min(longest, left / bound) : longest);
  }
  _previousAmbient = quads;
  _previousInterval = interval;
  _previousAt = now;
  _previousSpeeds = std::move(speeds);
  if (_rate != Rate::Ambient) return;
  _ambientWait = _settings.ambientInterval;
  if (!known || wait <= _settings.ambientInterval) return;
  // Nothing else that is due may wait longer than it would have.
  const double due = Engine::Exists() ? Engine::Current().NextDueIn() : wait;
  _ambientWait = std::max(_settings.ambientInterval, std::min(wait, due));
}

bool FramePacer::FrameRan(double now, bool redraw) {
  _frameStart = now;
  if (Input::TouchCount() > 0 || !Input::Keys().empty()) _lastInput = now;

  RenderSystem* renderer = RenderSystem::Current();
  QuadRenderer::Fingerprint drawn;
  if (renderer) drawn = renderer->Quads().GetFingerprint();
  const bool pixelsChanged = _device.TakeChanged();
  const bool steadyChanged = !_shownAny || drawn.steady != _shown.steady || pixelsChanged || redraw;
  const bool moving = steadyChanged || drawn.all != _previous.all;
  _previous = drawn;
  if (steadyChanged) _lastSteadyChange = now;
  const bool full = now - _lastInput < _settings.idleDelay || now - _lastSteadyChange < _settings.motionGrace;

  // At the full rate a frame that differs is drawn whole; else only its ambient quads can differ.
  using Kind = AmbientChange::Kind;
  AmbientChange change;
  if (!steadyChanged && drawn.all == _shown.all && !_behind) change.kind = Kind::UpToDate;
  else if (!steadyChanged && !full && renderer) change = CompareAmbient(renderer->Quads(), !moving);

  if (full) _rate = Rate::Full;
  else _rate = change.kind == Kind::UpToDate && !moving ? Rate::Still : Rate::Ambient;
  if (_rate == Rate::Still) {
    const double due = Engine::Exists() ? Engine::Current().NextDueIn() : _settings.stillMaxSleep;
    _stillWait = std::clamp(due, _settings.ambientInterval, std::max(_settings.ambientInterval, _settings.stillMaxSleep));
  }

  static const std::vector<QuadRenderer::AmbientQuad> kNone;
  const auto& ambient = renderer ? renderer->Quads().AmbientQuads() : kNone;
  if (change.kind != Kind::Parts && change.kind != Kind::Whole) {
    if (change.kind == Kind::Hidden) Record(drawn, change);
    PlanAmbientWait(ambient, now);
    _device.Discard();
    if (renderer) renderer->Quads().ResetFingerprint();
    return false;
  }
  _shownRegions.clear();
  if (change.kind == Kind::Parts && _backBufferKept) {
    _shownRegions = change.regions;
    _device.SubmitInside(_shownRegions);
  } else {
    change.kind = Kind::Whole;
    _device.Submit();
  }
  Record(drawn, change);
  PlanAmbientWait(ambient, now);
  if (renderer) renderer->Quads().ResetFingerprint();
  return true;
}

}  // namespace engine
