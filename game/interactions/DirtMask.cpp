/*
 * Keeps a rubbing mask as float pixels and works on it in three static steps that hold no state.
 * Stamp adds a brush's alpha into the mask and returns the rectangle it touched, which is what
 * Upload needs to copy the change into a texture. CleanShare reads the float mask directly, so it
 * doesn't depend on an upload.
 */
#include "game/interactions/DirtMask.h"

#include <algorithm>

namespace plumwick {

engine::RectInt DirtMask::Stamp(std::vector<engine::Color>& mask, int width, int height, const Brush& brush, int cx,
                                int cy) {
  if (!brush.pixels || brush.width <= 0) return {};
  const std::vector<engine::Color>& rag = *brush.pixels;
  // Rounds up so that a partly filled last row counts: 10 pixels at width 4 give 3 rows.
  const int rows = static_cast<int>((rag.size() + brush.width - 1) / brush.width);
  // Starts inside out, so the first written pixel sets all four edges and maxX stays -1 if none is
  // written.
  int minX = width, minY = height, maxX = -1, maxY = -1;
  // Walking row by row with the columns clipped to the mask gives the same pixels as testing
  // every brush pixel, without the tests.
  for (int row = 0; row < rows; ++row) {
    const int y = cy - brush.pivotY + row;
    if (y < 0 || y >= height) continue;
    // x = cx + px - column must lie in [0, width): column in (cx + px - width, cx + px].
    const int firstColumn = std::max(0, cx + brush.pivotX - (width - 1));
    // With cx 2, pivotX 3 and mask width 4, columns 2 to 5 land on x 3 down to 0.
    const int lastColumn = std::min(brush.width - 1, cx + brush.pivotX);
    const size_t rowStart = static_cast<size_t>(row) * brush.width;
    bool wrote = false;
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const size_t i = rowStart + column;
      if (i >= rag.size()) break;  // a short last row
      const int x = cx + brush.pivotX - column;
      mask[static_cast<size_t>(y) * width + x].a += rag[i].a;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      wrote = true;
    }
    if (wrote) {
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0 || maxY < 0) return {};
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

float DirtMask::CleanShare(const std::vector<engine::Color>& mask, int width, int height, int n) {
  if (n < 1 || width <= 0 || height <= 0) return 0;
  // Integer steps keep samples inside the mask: width 100 and n 3 give step 25 and x 12, 37, 62.
  const int stepX = width / (n + 1);
  const int stepY = height / (n + 1);
  int clean = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int x = stepX / 2 + i * stepX;
      const int y = stepY / 2 + j * stepY;
      if (mask[static_cast<size_t>(y) * width + x].a > kCleanAlpha) ++clean;
    }
  return static_cast<float>(clean) / static_cast<float>(n * n);
}

void DirtMask::Upload(engine::Texture& texture, const std::vector<engine::Color>& mask, engine::RectInt region) {
  // The mask is indexed with the texture's width, so both must be equally wide.
  const int width = texture.Width();
  for (int y = region.y; y < region.y + region.height; ++y)
    for (int x = region.x; x < region.x + region.width; ++x)
      texture.SetPixel(x, y, mask[static_cast<size_t>(y) * width + x]);
  texture.Apply();
}

}  // namespace plumwick
