#include "tools/jigsaw/Coverage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace jigsaw {
namespace {

// Running-sum form of the coverage: one extra column per row takes what spills past the last pixel.
class Accumulator {
 public:
  explicit Accumulator(PixelBox box) : _box(box), _stride(box.width + 1), _cells(static_cast<size_t>(_stride) * box.height) {}

  // Adds the segment a→b (its direction sets the sign).
  void AddSegment(Point a, Point b) {
    if (a.y == b.y) return;  // a horizontal segment encloses nothing on its own
    double sign = 1;
    // Always from the lower end: both walks of a shared edge compute the same numbers.
    if (a.y > b.y) {
      std::swap(a, b);
      sign = -1;
    }
    // Cut the segment where it crosses whole-pixel lines, then add each part to its pixel.
    _cuts.clear();
    _cuts.push_back(0);
    _cuts.push_back(1);
    const Point d = b - a;
    for (double y = std::floor(a.y) + 1; y < b.y; ++y) _cuts.push_back((y - a.y) / d.y);
    if (d.x != 0) {
      const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
      for (double x = std::floor(lo) + 1; x < hi; ++x) _cuts.push_back((x - a.x) / d.x);
    }
    std::sort(_cuts.begin(), _cuts.end());
    Point from = a;
    for (size_t i = 1; i < _cuts.size(); ++i) {
      const Point to = _cuts[i] == 1 ? b : a + d * _cuts[i];
      AddPart(from, to, sign);
      from = to;
    }
  }

  CoverageMap Resolve() const {
    CoverageMap map(_box);
    for (int y = 0; y < _box.height; ++y) {
      double sum = 0;
      for (int x = 0; x < _box.width; ++x) {
        sum += _cells[static_cast<size_t>(y) * _stride + x];
        map.Local(x, y) = std::min(std::abs(sum), 1.0);
      }
    }
    return map;
  }

 private:
  // A part inside one pixel: the area right of it within the pixel, per unit of its height, goes
  // to that pixel; its full height to every pixel further right.
  void AddPart(Point from, Point to, double sign) {
    const double height = (to.y - from.y) * sign;
    if (height == 0) return;
    const double midX = (from.x + to.x) / 2, midY = (from.y + to.y) / 2;
    const int column = static_cast<int>(std::floor(midX)) - _box.x0;
    const int row = static_cast<int>(std::floor(midY)) - _box.y0;
    if (column < 0 || row < 0 || column >= _box.width || row >= _box.height)
      throw std::invalid_argument("the outline leaves its pixel box");
    const double inside = midX - std::floor(midX);
    double* cell = &_cells[static_cast<size_t>(row) * _stride + column];
    cell[0] += height * (1 - inside);
    cell[1] += height * inside;
  }

  PixelBox _box;
  int _stride;
  std::vector<double> _cells;
  std::vector<double> _cuts;
};

}  // namespace

PixelBox BoundsOf(const Polyline& outline) {
  double minX = outline.at(0).x, maxX = minX, minY = outline[0].y, maxY = minY;
  for (const Point& p : outline) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  PixelBox box;
  box.x0 = static_cast<int>(std::floor(minX));
  box.y0 = static_cast<int>(std::floor(minY));
  box.width = static_cast<int>(std::ceil(maxX)) - box.x0;
  box.height = static_cast<int>(std::ceil(maxY)) - box.y0;
  return box;
}

CoverageMap Rasterise(const Polyline& outline, PixelBox box) {
  Accumulator accumulator(box);
  for (size_t i = 0; i < outline.size(); ++i) accumulator.AddSegment(outline[i], outline[(i + 1) % outline.size()]);
  return accumulator.Resolve();
}

}  // namespace jigsaw
