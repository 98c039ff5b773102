#include "tools/jigsaw/PackLayout.h"

#include <algorithm>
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

PackLayout BuildLayout(const PackSpec& spec) {
  if (spec.columns < 1 || spec.rows < 1) throw std::invalid_argument(spec.name + ": a pack needs at least one piece");
  const int C = spec.columns, R = spec.rows;
  Random random(Random::SeedOf(spec.name));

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
      e.tab = TabShape::Draw(random, std::min(Length(b - a), kTabToCell * across));
      if (spec.variant % 2) e.tab.side = -e.tab.side;
      e.points = TabbedEdge(a, b, e.tab);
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

  for (size_t p = 0; p < layout.pieces.size(); ++p)
    if (CrossesItself(layout.Outline(static_cast<int>(p))))
      throw std::logic_error(spec.name + ": the outline of piece " + std::to_string(p + 1) + " crosses itself");
  return layout;
}

}  // namespace jigsaw
