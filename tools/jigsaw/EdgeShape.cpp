#include "tools/jigsaw/EdgeShape.h"

#include <cmath>
#include <numbers>

namespace jigsaw {
namespace {

constexpr double kNeckHalfWidth = 0.08;  // where the neck leaves the edge, in tab units
constexpr double kShoulder = 0.07;        // the rounding between the edge and the neck
constexpr double kJoinAngle = 215.0 * std::numbers::pi / 180.0;  // where the neck meets the knob

Point Cubic(Point p0, Point p1, Point p2, Point p3, double t) {
  const double u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

void AppendCubic(Polyline& out, Point p0, Point p1, Point p2, Point p3, int steps) {
  for (int i = 1; i <= steps; ++i) out.push_back(Cubic(p0, p1, p2, p3, static_cast<double>(i) / steps));
}

// The tab's outline in its own frame: x along the edge from the tab's centre, y away from the
// edge, both in tab units. Runs from the left shoulder over the knob to the right shoulder.
Polyline TabProfile(const TabShape& tab) {
  const double r = tab.headRadius, hc = tab.headHeight, lean = tab.lean;
  const Point centre{lean, hc};
  const Point joinLeft = centre + Point{std::cos(kJoinAngle), std::sin(kJoinAngle)} * r;
  const Point joinRight = centre + Point{-std::cos(kJoinAngle), std::sin(kJoinAngle)} * r;
  // Direction of travel at the joins (clockwise round the knob).
  const Point alongLeft{std::sin(kJoinAngle), -std::cos(kJoinAngle)};
  const Point alongRight{std::sin(kJoinAngle), std::cos(kJoinAngle)};
  const double handle = 0.05;
  const Point shoulderLeft{-(kNeckHalfWidth + kShoulder), 0}, shoulderRight{kNeckHalfWidth + kShoulder, 0};

  Polyline out{shoulderLeft};
  AppendCubic(out, shoulderLeft, shoulderLeft + Point{0.09, 0}, joinLeft - alongLeft * handle, joinLeft, 16);
  // The knob: clockwise from the lower left over the top to the lower right.
  const double start = kJoinAngle, end = std::numbers::pi - kJoinAngle;
  const int arcSteps = 40;
  for (int i = 1; i <= arcSteps; ++i) {
    const double a = start + (end - start) * i / arcSteps;
    out.push_back(centre + Point{std::cos(a), std::sin(a)} * r);
  }
  AppendCubic(out, joinRight, joinRight + alongRight * handle, shoulderRight - Point{0.09, 0}, shoulderRight, 16);
  return out;
}

}  // namespace

TabShape TabShape::Draw(Random& random, double size) {
  TabShape t;
  t.side = random.Sign();
  t.size = size * random.Uniform(0.92, 1.05);
  t.centre = random.Uniform(0.42, 0.58);
  t.headRadius = random.Uniform(0.12, 0.135);
  t.headHeight = random.Uniform(0.16, 0.175);
  t.lean = random.Uniform(-0.015, 0.015);
  t.wobble1 = random.Uniform(-0.03, 0.03);
  t.wobble2 = random.Uniform(-0.02, 0.02);
  return t;
}

Polyline StraightEdge(Point a, Point b) { return {a, b}; }

Polyline TabbedEdge(Point a, Point b, const TabShape& tab, std::pair<size_t, size_t>* knob) {
  const Point chord = b - a;
  const double length = Length(chord);
  const Point along = chord * (1 / length);
  const Point normal = Point{-along.y, along.x} * tab.side;
  // Offsets away from the chord (towards the tab's side) at a fraction t of the edge: the gentle
  // bends are zero at both ends, so the corners of the four pieces meet exactly.
  auto bend = [&](double t) {
    return length * (tab.wobble1 * std::sin(std::numbers::pi * t) + tab.wobble2 * std::sin(2 * std::numbers::pi * t));
  };
  auto place = [&](double alongPixels, double awayPixels) {
    return a + along * alongPixels + normal * (awayPixels + bend(alongPixels / length));
  };

  const Polyline profile = TabProfile(tab);
  const double tabStart = tab.centre * length + profile.front().x * tab.size;
  const double tabEnd = tab.centre * length + profile.back().x * tab.size;
  const double step = 4;  // pixels between the points of the gently bent parts

  Polyline out{a};
  for (int i = 1, n = static_cast<int>(std::ceil(tabStart / step)); i < n; ++i) out.push_back(place(tabStart * i / n, 0));
  if (knob) knob->first = out.size();
  for (const Point& p : profile) out.push_back(place(tab.centre * length + p.x * tab.size, p.y * tab.size));
  if (knob) knob->second = out.size() - 1;
  const double rest = length - tabEnd;
  for (int i = 1, n = static_cast<int>(std::ceil(rest / step)); i < n; ++i) out.push_back(place(tabEnd + rest * i / n, 0));
  out.push_back(b);
  return out;
}

}  // namespace jigsaw
