/*
 * Plane geometry built almost entirely on the sign of one cross product, which tells a left turn
 * from a right turn. Simplify cleans an outline in place, the two tests classify it, and
 * Triangulate and ConvexHull turn it into counter-clockwise pieces. The functions share no state,
 * and the last two work on their own copy of the points.
 */
#include "engine/physics/Outline.h"

#include <algorithm>
#include <cmath>

namespace engine::outline {
namespace {

// Positive when o, a, b turn left, negative when they turn right, 0 when they lie on one line. Its
// size is twice the area of the triangle.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Strictly inside a counter-clockwise triangle, or on one of its edges.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Two segments cross properly when each one's ends lie strictly on opposite sides of the other.
// The rest handles touching: an end exactly on the other's line counts if it also lies within that
// segment's bounding box.
bool SegmentsMeet(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
  float d1 = Cross(q1, q2, p1), d2 = Cross(q1, q2, p2);
  float d3 = Cross(p1, p2, q1), d4 = Cross(p1, p2, q2);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  auto onSegment = [](Vector2 a, Vector2 b, Vector2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
  };
  return (d1 == 0 && onSegment(q1, q2, p1)) || (d2 == 0 && onSegment(q1, q2, p2)) ||
         (d3 == 0 && onSegment(p1, p2, q1)) || (d4 == 0 && onSegment(p1, p2, q2));
}

}  // namespace

// Sums the cross products of successive corners. The unit square (0,0), (1,0), (1,1), (0,1) gives
// 0 + 1 + 1 + 0 = 2, twice its area; reversed it gives -2.
float TwiceSignedArea(const std::vector<Vector2>& points) {
  float sum = 0;
  for (size_t i = 0, n = points.size(); i < n; ++i) {
    Vector2 a = points[i], b = points[(i + 1) % n];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

void Simplify(std::vector<Vector2>& points, float minDistance) {
  float min2 = minDistance * minDistance;
  std::vector<Vector2> kept;
  kept.reserve(points.size());
  for (Vector2 p : points)
    if (kept.empty() || (p - kept.back()).SqrMagnitude() >= min2) kept.push_back(p);
  while (kept.size() > 1 && (kept.front() - kept.back()).SqrMagnitude() < min2) kept.pop_back();
  // Corners on a straight line add nothing and would make degenerate triangles.
  bool removed = true;
  // Removing a corner changes its neighbours' angles, and the index then skips the corner that
  // moved into its place, so passes repeat until one removes nothing. Three corners are always
  // left standing.
  while (removed && kept.size() > 3) {
    removed = false;
    for (size_t i = 0; i < kept.size() && kept.size() > 3; ++i) {
      size_t n = kept.size();
      Vector2 prev = kept[(i + n - 1) % n], cur = kept[i], next = kept[(i + 1) % n];
      float scale = (next - prev).Magnitude() * std::max((cur - prev).Magnitude(), (next - cur).Magnitude());
      // The cross product is the length prev-next times the corner's distance from that line. The
      // test thus asks whether that distance is at most a millionth of the longer adjoining edge,
      // whatever the outline's size.
      if (std::fabs(Cross(prev, cur, next)) <= 1e-6f * scale) {
        kept.erase(kept.begin() + static_cast<long>(i));
        removed = true;
      }
    }
  }
  points = std::move(kept);
}

bool IsConvex(const std::vector<Vector2>& points) {
  size_t n = points.size();
  if (n < 3) return false;
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    float c = Cross(points[i], points[(i + 1) % n], points[(i + 2) % n]);
    if (c == 0) continue;
    int s = c > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  // Equal turns alone are not enough: a five-pointed star drawn in one stroke turns the same way
  // at each corner, yet crosses itself. An outline with no turn at all is not convex either.
  return sign != 0 && !CrossesItself(points);
}

bool CrossesItself(const std::vector<Vector2>& points) {
  size_t n = points.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
      if (SegmentsMeet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n])) return true;
    }
  return false;
}

// Each clipped ear takes one corner out of `left`, which holds indices into `points`. Fewer than
// three corners also give false, and after a failure `out` may still hold the triangles clipped so
// far.
bool Triangulate(std::vector<Vector2> points, std::vector<Triangle>& out) {
  out.clear();
  if (points.size() < 3) return false;
  // The ear test and InTriangle both rely on counter-clockwise order.
  if (TwiceSignedArea(points) < 0) std::reverse(points.begin(), points.end());
  std::vector<size_t> left(points.size());
  for (size_t i = 0; i < left.size(); ++i) left[i] = i;
  while (left.size() > 3) {
    size_t n = left.size();
    bool clipped = false;
    for (size_t k = 0; k < n && !clipped; ++k) {
      Vector2 a = points[left[(k + n - 1) % n]], b = points[left[k]], c = points[left[(k + 1) % n]];
      if (Cross(a, b, c) <= 0) continue;  // a reflex corner is no ear
      bool empty = true;
      for (size_t m = 0; m < n && empty; ++m) {
        if (m == k || m == (k + n - 1) % n || m == (k + 1) % n) continue;
        Vector2 p = points[left[m]];
        // A corner at the same place as one of the ear's corners would count as on its edge and
        // block the ear.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      left.erase(left.begin() + static_cast<long>(k));
      clipped = true;
    }
    if (!clipped) {
      // Clipping can leave a corner on a straight line between its neighbours; it holds no area.
      for (size_t k = 0; k < n && !clipped; ++k) {
        Vector2 a = points[left[(k + n - 1) % n]], b = points[left[k]], c = points[left[(k + 1) % n]];
        float scale = (c - a).Magnitude() * std::max((b - a).Magnitude(), (c - b).Magnitude());
        if (std::fabs(Cross(a, b, c)) <= 1e-6f * scale) {
          left.erase(left.begin() + static_cast<long>(k));
          clipped = true;
        }
      }
    }
    if (!clipped) return false;
  }
  Vector2 a = points[left[0]], b = points[left[1]], c = points[left[2]];
  // The last three corners must still turn left; a flat or reversed remainder means failure.
  if (Cross(a, b, c) <= 0) return false;
  out.push_back({a, b, c});
  return true;
}

// Sorts by x, then y, and builds the lower chain left to right and the upper chain back again,
// popping corners that do not turn left. Points on a hull edge are dropped too, so points all on
// one line leave just the two ends. Fewer than three distinct points come back as they are,
// sorted.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
  std::sort(points.begin(), points.end(), [](Vector2 p, Vector2 q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  std::vector<Vector2> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {  // lower chain
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // `lower` keeps the upper chain from popping the finished lower chain, whose last point is the
  // start of the upper one.
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {  // upper chain
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The upper chain ends on the point the lower chain began with, so the repeat is cut off.
  hull.resize(k - 1);
  return hull;
}

}  // namespace engine::outline
