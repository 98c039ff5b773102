#include "game/tween/TweenHelper.h"

#include <cmath>

#include "engine/core/Log.h"

namespace plumwick {
namespace {

// Fields not set here, such as the segment's data, keep the defaults of TweenParam.
TweenParam Segment(TweenType type, float from, float to, float initTime, float endTime, const EasingCallback& easing,
                   bool global) {
  TweenParam p;
  p.type = type;
  p.initTime = initTime;
  p.endTime = endTime;
  p.initValue = from;
  p.endValue = to;
  p.offsetType = global ? OffsetType::GLOBAL : OffsetType::LOCAL;
  p.easing = easing;
  return p;
}

// The X and then the Y segment of one straight piece.
void AppendPiece(std::vector<TweenParam>& out, engine::Vector2 from, engine::Vector2 to, float initTime, float endTime,
                 const EasingCallback& easing, bool global) {
  // Both axes get the same times and the same easing, so their progress is equal at every moment
  // and the object stays on the straight line between the two points.
  out.push_back(Segment(TweenType::X, from.x, to.x, initTime, endTime, easing, global));
  out.push_back(Segment(TweenType::Y, from.y, to.y, initTime, endTime, easing, global));
}

}  // namespace

// Each axis is a sine wave cut at its extremes and its centre. With x = 0, w = 2 and fullTime = 4,
// X runs -2 to 0 to 2 to 0 to -2, one second each, while Y rises and falls a quarter turn apart.
std::vector<TweenParam> TweenHelper::createCircle(float fullTime, float x, float y, float w, float h, bool global) {
  const float q = fullTime * 0.25f;
  // Ease-in leaves an extreme at rest and ease-out arrives at one at rest. X starts at an extreme
  // and Y at its centre, so the two axes use the easings in opposite order; swapping them would
  // distort the ellipse.
  const EasingCallback in = Easing::Sine::easeIn;
  const EasingCallback out = Easing::Sine::easeOut;
  return {
      Segment(TweenType::X, x - w, x, 0, q, in, global),
      Segment(TweenType::X, x, x + w, q, 2 * q, out, global),
      Segment(TweenType::X, x + w, x, 2 * q, 3 * q, in, global),
      Segment(TweenType::X, x, x - w, 3 * q, 4 * q, out, global),
      Segment(TweenType::Y, y, y + h, 0, q, out, global),
      Segment(TweenType::Y, y + h, y, q, 2 * q, in, global),
      Segment(TweenType::Y, y, y - h, 2 * q, 3 * q, out, global),
      Segment(TweenType::Y, y - h, y, 3 * q, 4 * q, in, global),
  };
}

std::vector<TweenParam> TweenHelper::createLines(float time, const std::vector<engine::Vector2>& points,
                                                 const std::vector<EasingCallback>& easings, bool global,
                                                 bool closeToEnd) {
  const size_t n = points.size();
  // The closing point counts as one more point, so m points always make m - 1 pieces. An empty
  // list gives m of 0 or 1 and leaves below, before pointAt could read points[0].
  const size_t m = closeToEnd ? n + 1 : n;
  std::vector<TweenParam> out;
  if (m <= 1) return out;

  auto pointAt = [&](size_t i) { return points[i == n ? 0 : i]; };
  std::vector<float> lengths;
  lengths.reserve(m - 1);
  float sum = 0;
  for (size_t k = 0; k + 1 < m; ++k) {
    lengths.push_back(engine::Vector2::Distance(pointAt(k), pointAt(k + 1)));
    sum += lengths.back();
  }
  // The total is a divisor below. A single point with closeToEnd set gets this far with one piece
  // of length 0 and ends here.
  if (sum <= 0) return out;

  out.reserve(2 * (m - 1));
  float start = 0;
  for (size_t k = 0; k + 1 < m; ++k) {
    // Lengths 3 and 1 with a time of 8 give durations 6 and 2, so both pieces run at half a unit
    // per second.
    float duration = time / sum * lengths[k];
    // A missing entry and an empty function both fall back to linear, so easings may be shorter
    // than the list of pieces.
    const EasingCallback& easing =
        k < easings.size() && easings[k] ? easings[k] : EasingCallback(Easing::Linear::easeNone);
    AppendPiece(out, pointAt(k), pointAt(k + 1), start, start + duration, easing, global);
    start += duration;
  }
  return out;
}

std::vector<TweenParam> TweenHelper::createLines(float time, const std::vector<engine::Vector2>& points, bool global,
                                                 bool closeToEnd) {
  return createLines(time, points, {}, global, closeToEnd);
}

std::vector<TweenParam> TweenHelper::createEasingLine(float time, const std::array<engine::Vector2, 2>& points,
                                                      bool global) {
  const engine::Vector2 a = points[0], b = points[1];
  const engine::Vector2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  // Easing in to the midpoint and out from it joins the halves at equal speed. From 0 to 4 with
  // time = 2, the object is at 2 after 0.5 s and at 4 after 1 s.
  const float quarter = time / 4, half = time / 2;
  std::vector<TweenParam> out;
  AppendPiece(out, a, mid, 0, quarter, Easing::Sine::easeIn, global);
  AppendPiece(out, mid, b, quarter, half, Easing::Sine::easeOut, global);
  return out;
}

std::vector<TweenParam> TweenHelper::createEasingLine2(float time, const std::array<engine::Vector2, 2>& points,
                                                       bool global) {
  const engine::Vector2 a = points[0], b = points[1];
  const engine::Vector2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  const float quarter = time / 4, half = time / 2, threeQuarters = (time * 3) * 0.25f;
  std::vector<TweenParam> out;
  AppendPiece(out, a, mid, 0, quarter, Easing::Sine::easeIn, global);
  AppendPiece(out, mid, b, quarter, half, Easing::Sine::easeOut, global);
  // The way back mirrors the way out and ends at the starting point at rest, so a looping tween
  // repeats without a jump.
  AppendPiece(out, b, mid, half, threeQuarters, Easing::Sine::easeIn, global);
  AppendPiece(out, mid, a, threeQuarters, time, Easing::Sine::easeOut, global);
  return out;
}

std::vector<TweenParam> TweenHelper::createEasingLine2(float time, const std::array<float, 4>& points, bool global) {
  return createEasingLine2(time, {engine::Vector2{points[0], points[1]}, engine::Vector2{points[2], points[3]}},
                           global);
}

std::vector<TweenParam> TweenHelper::createSpline(float time, const std::vector<engine::Vector2>& points, bool global,
                                                  float lengthPerPart) {
  const size_t n = points.size();
  // No return is needed here: the sampling loop is skipped for n below 2, and the check on the
  // sample count then gives the empty list.
  if (n < 2) engine::Log::Error("createSpline - not enough points");
  std::vector<TweenParam> out;
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(lengthPerPart > 0)) {
    engine::Log::Error("createSpline - lengthPerPart must be positive");
    return out;
  }

  std::vector<engine::Vector2> samples;
  for (size_t i = 0; i < n && n >= 2; ++i) {
    // Indices wrap around, so the last point curves on towards the first. With two points, each
    // serves as both neighbours of the other.
    const engine::Vector2 p1 = points[(i + n - 1) % n], p2 = points[i], p3 = points[(i + 1) % n],
                          p4 = points[(i + 2) % n];
    // The count comes from the straight distance, rounded up: 0.25 at 0.1 per part gives 3
    // samples, at t = 0, 1/3 and 2/3. t = 1 is left out because the next span begins there.
    // Coinciding neighbours give a count of 0 and add nothing, which also avoids dividing by it.
    const int count = static_cast<int>(std::ceil(engine::Vector2::Distance(p2, p3) / lengthPerPart));
    for (int j = 0; j < count; ++j)
      samples.push_back(catmullRom(p1, p2, p3, p4, static_cast<float>(j) / static_cast<float>(count)));
  }
  if (samples.size() < 2) return out;

  std::vector<float> distances;
  distances.reserve(samples.size() - 1);
  float sum = 0;
  for (size_t k = 1; k < samples.size(); ++k) {
    // Samples even in t are not evenly spaced along the curve, so the actual gaps are measured for
    // the timing.
    distances.push_back(engine::Vector2::Distance(samples[k - 1], samples[k]));
    sum += distances.back();
  }
  if (sum <= 0) return out;

  out.reserve(2 * distances.size());
  float start = 0;
  for (size_t k = 0; k + 1 < samples.size(); ++k) {
    float duration = time / sum * distances[k];
    AppendPiece(out, samples[k], samples[k + 1], start, start + duration, Easing::Linear::easeNone, global);
    start += duration;
  }
  return out;
}

engine::Vector2 TweenHelper::catmullRom(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3, engine::Vector2 p4,
                                        float t) {
  const float length = (p3 - p2).Magnitude();
  const engine::Vector2 a = p2 + (p1 - p2).Normalized() * length;
  const engine::Vector2 b = p3 + (p4 - p3).Normalized() * length;
  const float t2 = t * t, t3 = t2 * t;
  auto component = [&](float _a, float _p2, float _p3, float _b) {
    return 0.5f * (2 * _p2 + (_p3 - _a) * t + (2 * _a - 5 * _p2 + 4 * _p3 - _b) * t2 + (3 * _p2 - 3 * _p3 + _b - _a) * t3);
  };
  return {component(a.x, p2.x, p3.x, b.x), component(a.y, p2.y, p3.y, b.y)};
}

float TweenHelper::catmullRomEx(float p1, float p2, float p3, float p4, float t) {
  const float t2 = t * t, t3 = t2 * t;
  // At t = 0 the terms reduce to p2 and at t = 1 to p3, so consecutive spans meet. The values 0,
  // 1, 2, 3 at t = 0.5 give 1.5.
  return 0.5f * (2 * p2 + (p3 - p1) * t + (2 * p1 - 5 * p2 + 4 * p3 - p4) * t2 + (3 * p2 - 3 * p3 + p4 - p1) * t3);
}

}  // namespace plumwick
