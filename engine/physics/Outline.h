// Outline: plane-geometry helpers that turn a collider's outline into convex pieces the
// simulation can use (it takes convex polygons of at most eight corners).
#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine::outline {

using Triangle = std::array<Vector2, 3>;

// Twice the signed area: positive for a counter-clockwise outline.
float TwiceSignedArea(const std::vector<Vector2>& points);

// Drops corners closer than `minDistance` to the previous one, and corners on a straight line
// between their neighbours; the outline is closed (the last corner meets the first).
void Simplify(std::vector<Vector2>& points, float minDistance);

bool IsConvex(const std::vector<Vector2>& points);
// True when two edges that do not share a corner meet.
bool CrossesItself(const std::vector<Vector2>& points);

// Cuts a simple outline (either winding) into counter-clockwise triangles by clipping ears.
// False when no ear is left to clip, which only a self-crossing outline causes.
bool Triangulate(std::vector<Vector2> points, std::vector<Triangle>& out);

// The convex hull, counter-clockwise.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points);

}  // namespace engine::outline
