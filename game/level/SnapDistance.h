// SnapDistance: how close to its place a dropped piece must be to count as placed, following the
// piece's size as the screen shows it, so that a drop that looks right to a small hand is right on
// every screen and in every orientation.
//
//   snap = max(kShareOfSmallerSide × the piece's smaller side, one centimetre, the board's floor)
//
// A centimetre is measured as on a 10-inch tablet showing this window: the window's diagonal in
// pixels / 25.4 (about 60 px at 1280x800, landscape or portrait). The magnet catches within half
// of it.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace plumwick {

inline constexpr float kShareOfSmallerSide = 0.3f;
inline constexpr float kTabletDiagonalCm = 25.4f;

// Pixels of one centimetre on a 10-inch screen of width × height pixels.
float CentimetreInPixels(int width, int height);

// The snap distance in world units of a piece of world size `pieceSize` seen through `camera` on
// the current screen; never below `floor` (world units).
float SnapDistance(engine::Vector3 pieceSize, const engine::Camera* camera, float floor);

}  // namespace plumwick
