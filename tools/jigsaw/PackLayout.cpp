#include "tools/jigsaw/PackLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "tools/jigsaw/Random.h"

namespace jigsaw {
namespace {

// Grid lines and corners move by up to these fractions of a cell, so that no two packs of one
// grid size look alike and no piece is a plain rectangle.
constexpr double kLineShift = 0.08;
constexpr double kCornerShift = 0.06;
// A tab's unit is the edge's length, but never more than this many times the narrower of the two
// cells it joins, so that a tab never reaches the far side of its neighbour.
constexpr double kTabToCell = 1.2;
// The short edges of long thin pieces (deeper than this many times the edge) get a knob this much
// larger, so that it stays big enough to see and to turn the piece by. Pieces of about square
// cells keep the edge's length: their knobs from two sides would otherwise meet near a corner.
constexpr double kShortEdgeGrowth = 1.3;

double TabUnit(double length, double across) {
  const double unit = across > kShortEdgeGrowth * length ? kShortEdgeGrowth * length : length;
  return std::min(unit, kTabToCell * across);
}

// A clearance below this part of the grid's smaller cell side looks cramped: two knobs nearly
// touching leave a sliver between them. Such a draw is thrown away and drawn again.
constexpr double kMinClearance = 0.12;
constexpr int kAttempts = 64;

double DistanceToSegment(Point p, Point a, Point b) {
  const Point d = b - a;
  const double len2 = d.x * d.x + d.y * d.y;
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0, 1.0) : 0.0;
  return Length(p - (a + d * t));
}

struct Box {
  double x0, y0, x1, y1;
  double Gap(const Box& o) const {
    const double dx = std::max({0.0, o.x0 - x1, x0 - o.x1}), dy = std::max({0.0, o.y0 - y1, y0 - o.y1});
    return std::hypot(dx, dy);
  }
};

Box BoxOf(const Polyline& p, size_t first, size_t last) {
  Box b{p[first].x, p[first].y, p[first].x, p[first].y};
  for (size_t i = first; i <= last; ++i) {
    b.x0 = std::min(b.x0, p[i].x);
    b.y0 = std::min(b.y0, p[i].y);
    b.x1 = std::max(b.x1, p[i].x);
    b.y1 = std::max(b.y1, p[i].y);
  }
  return b;
}

bool SegmentsCross(Point a, Point b, Point c, Point d) {
  const double d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  const double d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// True if two segments of the closed outline that are not neighbours cross.
bool CrossesItself(const Polyline& outline) {
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const Point a = outline[i], b = outline[(i + 1) % n];
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const Point c = outline[j], d = outline[(j + 1) % n];
      if (std::max(c.x, d.x) < std::min(a.x, b.x) || std::min(c.x, d.x) > std::max(a.x, b.x) ||
          std::max(c.y, d.y) < std::min(a.y, b.y) || std::min(c.y, d.y) > std::max(a.y, b.y))
        continue;
      if (SegmentsCross(a, b, c, d)) return true;
    }
  }
  return false;
}

// Positions of n + 1 grid lines from lo to hi; the inner ones shifted a little.
std::vector<double> GridLines(Random& random, int n, double lo, double hi) {
  const double cell = (hi - lo) / n;
  std::vector<double> lines(n + 1);
  for (int i = 0; i <= n; ++i) lines[i] = lo + cell * i;
  for (int i = 1; i < n; ++i) lines[i] += random.Uniform(-kLineShift, kLineShift) * cell;
  lines[n] = hi;
  return lines;
}

}  // namespace

Polyline PackLayout::Outline(int piece) const {
  Polyline out;
  for (const PieceSide& side : pieces.at(piece).sides) {
    const Polyline& p = edges[side.edge].points;
    // Each side ends where the next begins: leave out its last point.
    if (side.reversed)
      out.insert(out.end(), p.rbegin(), p.rend() - 1);
    else
      out.insert(out.end(), p.begin(), p.end() - 1);
  }
  return out;
}

namespace {

PackLayout DrawLayout(const PackSpec& spec, uint64_t seed) {
  const int C = spec.columns, R = spec.rows;
  Random random(seed);

  const std::vector<double> xs = GridLines(random, C, PictureArea::kLeft, PictureArea::kRight);
  const std::vector<double> ys = GridLines(random, R, PictureArea::kBottom, PictureArea::kTop);
  auto cellWidth = [&](int i) { return xs[i + 1] - xs[i]; };
  auto cellHeight = [&](int j) { return ys[j + 1] - ys[j]; };

  // Corners: inner ones move freely, those on the picture's edge only along it.
  std::vector<std::vector<Point>> corner(C + 1, std::vector<Point>(R + 1));
  for (int i = 0; i <= C; ++i)
    for (int j = 0; j <= R; ++j) {
      Point p{xs[i], ys[j]};
      const double w = std::min(cellWidth(std::max(i - 1, 0)), cellWidth(std::min(i, C - 1)));
      const double h = std::min(cellHeight(std::max(j - 1, 0)), cellHeight(std::min(j, R - 1)));
      const double dx = random.Uniform(-kCornerShift, kCornerShift) * w;
      const double dy = random.Uniform(-kCornerShift, kCornerShift) * h;
      if (i > 0 && i < C) p.x += dx;
      if (j > 0 && j < R) p.y += dy;
      corner[i][j] = p;
    }

  PackLayout layout;
  layout.spec = spec;
  auto pieceAt = [&](int i, int j) { return (i < 0 || j < 0 || i >= C || j >= R) ? -1 : j * C + i; };
  auto addEdge = [&](Point a, Point b, int left, int right, double across) {
    Edge e;
    e.leftPiece = left;
    e.rightPiece = right;
    e.inner = left >= 0 && right >= 0;
    if (e.inner) {
      e.tab = TabShape::Draw(random, TabUnit(Length(b - a), across));
      if (spec.variant % 2) e.tab.side = -e.tab.side;
      e.points = TabbedEdge(a, b, e.tab, &e.knob);
    } else {
      e.tab.side = 0;
      e.points = StraightEdge(a, b);
    }
    layout.edges.push_back(std::move(e));
    return static_cast<int>(layout.edges.size()) - 1;
  };

  // Horizontal edges run left to right: the piece above is on the left of that direction.
  std::vector<std::vector<int>> horizontal(C, std::vector<int>(R + 1));
  for (int j = 0; j <= R; ++j)
    for (int i = 0; i < C; ++i) {
      const double across = std::min(cellHeight(std::max(j - 1, 0)), cellHeight(std::min(j, R - 1)));
      horizontal[i][j] = addEdge(corner[i][j], corner[i + 1][j], pieceAt(i, j), pieceAt(i, j - 1), across);
    }
  // Vertical edges run bottom to top: the piece to the left is on the left of that direction.
  std::vector<std::vector<int>> vertical(C + 1, std::vector<int>(R));
  for (int i = 0; i <= C; ++i)
    for (int j = 0; j < R; ++j) {
      const double across = std::min(cellWidth(std::max(i - 1, 0)), cellWidth(std::min(i, C - 1)));
      vertical[i][j] = addEdge(corner[i][j], corner[i][j + 1], pieceAt(i - 1, j), pieceAt(i, j), across);
    }

  for (int j = 0; j < R; ++j)
    for (int i = 0; i < C; ++i) {
      Piece piece;
      piece.column = i;
      piece.row = j;
      piece.sides = {{horizontal[i][j], false},
                     {vertical[i + 1][j], false},
                     {horizontal[i][j + 1], true},
                     {vertical[i][j], true}};
      layout.pieces.push_back(piece);
    }

  return layout;
}

}  // namespace

double Clearance(const PackLayout& layout, int piece) {
  double nearest = std::numeric_limits<double>::infinity();
  const std::vector<PieceSide>& sides = layout.pieces.at(piece).sides;
  for (const PieceSide& mine : sides) {
    const Edge& e = layout.edges[mine.edge];
    if (!e.inner) continue;
    const Box knob = BoxOf(e.points, e.knob.first, e.knob.second);
    for (const PieceSide& other : sides) {
      if (other.edge == mine.edge) continue;
      const Polyline& o = layout.edges[other.edge].points;
      if (knob.Gap(BoxOf(o, 0, o.size() - 1)) >= nearest) continue;
      for (size_t i = e.knob.first; i <= e.knob.second; ++i)
        for (size_t j = 0; j + 1 < o.size(); ++j) nearest = std::min(nearest, DistanceToSegment(e.points[i], o[j], o[j + 1]));
    }
  }
  return nearest;
}

PackLayout BuildLayout(const PackSpec& spec) {
  if (spec.columns < 1 || spec.rows < 1) throw std::invalid_argument(spec.name + ": a pack needs at least one piece");
  const double cell = std::min(PictureArea::Width() / spec.columns, PictureArea::Height() / spec.rows);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    PackLayout layout = DrawLayout(spec, Random::SeedOf(spec.name) + 0x9e3779b97f4a7c15ull * attempt);
    bool fits = true;
    for (int p = 0; fits && p < static_cast<int>(layout.pieces.size()); ++p)
      fits = !CrossesItself(layout.Outline(p)) && Clearance(layout, p) >= kMinClearance * cell;
    if (fits) return layout;
  }
  throw std::logic_error(spec.name + ": no draw of its " + std::to_string(kAttempts) +
                         " kept every piece's outline clear of itself");
}

}  // namespace jigsaw
