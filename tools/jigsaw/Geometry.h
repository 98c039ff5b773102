// Points and polylines of the piece outlines, in screen pixels of the 1280x720 frame (origin at
// the bottom-left corner, y upwards, 100 pixels per world unit).
#pragma once

#include <cmath>
#include <vector>

namespace jigsaw {

struct Point {
  double x = 0, y = 0;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }
inline double Cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
inline double Length(Point a) { return std::hypot(a.x, a.y); }

using Polyline = std::vector<Point>;

// The picture area the packs cut: 10.23 x 7.03 world units centred at x = +0.96, y = 0 of a
// 12.8 x 7.2 view, in pixels of that view at 100 pixels per unit. Its edges fall on half pixels.
struct PictureArea {
  static constexpr double kPixelsPerUnit = 100;
  static constexpr int kScreenWidth = 1280, kScreenHeight = 720;
  static constexpr double kLeft = 224.5, kRight = 1247.5, kBottom = 8.5, kTop = 711.5;
  static constexpr double Width() { return kRight - kLeft; }
  static constexpr double Height() { return kTop - kBottom; }

  // A pixel position of the view as world units from the view's centre.
  static double WorldX(double px) { return (px - kScreenWidth / 2.0) / kPixelsPerUnit; }
  static double WorldY(double py) { return (py - kScreenHeight / 2.0) / kPixelsPerUnit; }
};

}  // namespace jigsaw
