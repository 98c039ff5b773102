// TweenHelper: builders that turn a 2D path (an ellipse, a polyline, a back-and-forth line, a
// smooth closed curve) into X and Y segments for Tween::addObjectTween. They touch no object.
//
// Notes
// - Every segment has its start and end values set. `global` true gives absolute world
//   coordinates (OffsetType::GLOBAL); false gives offsets from where the object stands when the
//   tween is added (OffsetType::LOCAL).
// - For each piece of a path, its X and Y segments share their start and end times.
// - A path whose pieces all have zero length gives an empty list (there is no pace to keep).
#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "game/tween/TweenParam.h"

namespace plumwick {

class TweenHelper {
 public:
  // An ellipse around (x, y) with radii w and h, once in fullTime, from its left point over the
  // top: x(t) = x - w cos(2 pi t / fullTime), y(t) = y + h sin(2 pi t / fullTime).
  static std::vector<TweenParam> createCircle(float fullTime, float x, float y, float w, float h, bool global = false);

  // Straight pieces through the points at one pace, the whole path in `time`; with closeToEnd a
  // last piece returns to the first point. Piece k eases with easings[k] when there is one,
  // linearly otherwise.
  static std::vector<TweenParam> createLines(float time, const std::vector<engine::Vector2>& points,
                                             const std::vector<EasingCallback>& easings, bool global,
                                             bool closeToEnd);
  static std::vector<TweenParam> createLines(float time, const std::vector<engine::Vector2>& points, bool global,
                                             bool closeToEnd);

  // One ease-in-out move from points[0] to points[1], in time / 2.
  static std::vector<TweenParam> createEasingLine(float time, const std::array<engine::Vector2, 2>& points,
                                                  bool global);
  // There and back from points[0] to points[1] in `time`, as a sine oscillation.
  static std::vector<TweenParam> createEasingLine2(float time, const std::array<engine::Vector2, 2>& points,
                                                   bool global);
  // The same from the four floats x0, y0, x1, y1.
  static std::vector<TweenParam> createEasingLine2(float time, const std::array<float, 4>& points, bool global);

  // A closed Catmull-Rom curve through the points, sampled every lengthPerPart and run at one
  // pace in `time`. Fewer than two points log "createSpline - not enough points" and give an
  // empty list; so does a lengthPerPart that is not positive.
  static std::vector<TweenParam> createSpline(float time, const std::vector<engine::Vector2>& points,
                                              bool global = false, float lengthPerPart = 0.1f);

  // The curve from p2 (t = 0) to p3 (t = 1), its outer control points pulled to the segment's
  // length.
  static engine::Vector2 catmullRom(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3, engine::Vector2 p4,
                                    float t);
  // The plain one-dimensional Catmull-Rom value.
  static float catmullRomEx(float p1, float p2, float p3, float p4, float t);
};

}  // namespace plumwick
