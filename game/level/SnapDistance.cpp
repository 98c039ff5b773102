#include "game/level/SnapDistance.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"

namespace plumwick {

float CentimetreInPixels(int width, int height) {
  return std::sqrt(static_cast<float>(width) * width + static_cast<float>(height) * height) / kTabletDiagonalCm;
}

float SnapDistance(engine::Vector3 pieceSize, const engine::Camera* camera, float floor) {
  const int w = engine::Screen::Width(), h = engine::Screen::Height();
  if (!camera || h <= 0 || camera->OrthographicSize() <= 0) return floor;
  const float pixelsPerUnit = static_cast<float>(h) / (2 * camera->OrthographicSize());
  const float side = std::min(std::fabs(pieceSize.x), std::fabs(pieceSize.y));
  return std::max({kShareOfSmallerSide * side, CentimetreInPixels(w, h) / pixelsPerUnit, floor});
}

}  // namespace plumwick
