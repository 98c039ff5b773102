// EdgeShape: the line between two neighbouring pieces, drawn once and used by both of them, so
// that they fit without gap or overlap.
//
// An inner edge carries a rounded tab: a knob on a narrower neck. The edge bulges out to one side;
// the knob belongs to the piece on the other side and pokes into the piece on the bulging side,
// which has the matching blank. The rest of the edge wobbles gently. Picture edges are straight.
#pragma once

#include <cstddef>
#include <utility>

#include "tools/jigsaw/Geometry.h"
#include "tools/jigsaw/Random.h"

namespace jigsaw {

struct TabShape {
  int side = 1;            // +1: the edge bulges out to the left of its direction, -1: to its right
  double size = 0;         // the tab's unit in pixels: its knob reaches about 0.3 of it from the edge
  double centre = 0.5;     // the tab's place along the edge, as a fraction of the edge's length
  double headRadius = 0.125, headHeight = 0.17, lean = 0;  // in units of `size`
  double wobble1 = 0, wobble2 = 0;  // amplitudes of the edge's gentle bends, as fractions of its length

  // Draws a tab of the given size for an edge; every proportion varies a little.
  static TabShape Draw(Random& random, double size);
  // How far the knob reaches from the edge's chord, in pixels.
  double Reach() const { return (headHeight + headRadius) * size; }
};

// The straight edge from a to b: the two points.
Polyline StraightEdge(Point a, Point b);
// The edge from a to b with its tab; starts exactly at a and ends exactly at b. `knob`, if given,
// receives the indices of the first and last points that draw the tab (shoulder to shoulder).
Polyline TabbedEdge(Point a, Point b, const TabShape& tab, std::pair<size_t, size_t>* knob = nullptr);

}  // namespace jigsaw
