#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Texture.h"
#include "game/interactions/DirtMask.h"

using plumwick::DirtMask;
using engine::Color;

namespace {

std::vector<Color> Fresh(int w, int h) { return std::vector<Color>(static_cast<size_t>(w) * h, DirtMask::kFresh); }

float AlphaAt(const std::vector<Color>& mask, int w, int x, int y) { return mask[static_cast<size_t>(y) * w + x].a; }

TEST(DirtMask, TheBrushLandsMirroredLeftToRightButNotUpsideDown) {
  // A 3 x 2 rag, opaque only in its bottom-left pixel and a half-opaque top-right one; pivot (1, 0).
  std::vector<Color> rag(6, Color{1, 1, 1, 0});
  rag[0].a = 1;     // column 0, row 0
  rag[5].a = 0.5f;  // column 2, row 1
  std::vector<Color> mask = Fresh(10, 10);
  engine::RectInt wrote = DirtMask::Stamp(mask, 10, 10, {&rag, 3, 1, 0}, 5, 5);
  // Column c lands at x = cx + px - c: column 0 at x 6, column 2 at x 4; row r at y = cy - py + r.
  EXPECT_FLOAT_EQ(AlphaAt(mask, 10, 6, 5), 1.1f);
  EXPECT_FLOAT_EQ(AlphaAt(mask, 10, 4, 6), 0.6f);
  EXPECT_FLOAT_EQ(AlphaAt(mask, 10, 4, 5), 0.1f) << "a mirror image, not the rag as drawn";
  EXPECT_EQ(wrote, (engine::RectInt{4, 5, 3, 2}));
  // Stamping again keeps adding: the alpha is not clamped.
  DirtMask::Stamp(mask, 10, 10, {&rag, 3, 1, 0}, 5, 5);
  EXPECT_FLOAT_EQ(AlphaAt(mask, 10, 6, 5), 2.1f);
}

TEST(DirtMask, AStrokeAtTheBorderIsClippedPixelByPixelWithoutWrappingIntoTheNextRow) {
  std::vector<Color> rag(16, Color{1, 1, 1, 1});  // 4 x 4, pivot (2, 2)
  std::vector<Color> mask = Fresh(8, 8);
  // At the bottom-left corner: x = 0 + 2 - c for c 0..3 gives 2, 1, 0, -1; y = -2 .. 1.
  engine::RectInt wrote = DirtMask::Stamp(mask, 8, 8, {&rag, 4, 2, 2}, 0, 0);
  EXPECT_EQ(wrote, (engine::RectInt{0, 0, 3, 2}));
  int cleaned = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) cleaned += AlphaAt(mask, 8, x, y) > 1;
  EXPECT_EQ(cleaned, 6) << "only the 3 x 2 pixels inside the mask; none wrapped to the far edge";
  EXPECT_FLOAT_EQ(AlphaAt(mask, 8, 7, 0), 0.1f);
  EXPECT_FLOAT_EQ(AlphaAt(mask, 8, 7, 7), 0.1f);

  // At the top-right corner the same: nothing beyond the last row or column.
  wrote = DirtMask::Stamp(mask, 8, 8, {&rag, 4, 2, 2}, 7, 7);
  EXPECT_EQ(wrote, (engine::RectInt{6, 5, 2, 3}));
  // Wholly outside: nothing written.
  EXPECT_EQ(DirtMask::Stamp(mask, 8, 8, {&rag, 4, 2, 2}, 20, 3), engine::RectInt{});
  EXPECT_EQ(DirtMask::Stamp(mask, 8, 8, {&rag, 4, 2, 2}, 3, -5), engine::RectInt{});
}

TEST(DirtMask, TheGridCountsStrictlyAboveTheCleanAlphaAndMissesTheFarEdges) {
  // 22 x 22 with 10 samples a side: step 2, samples at 1, 3, ..., 19; columns and rows 20, 21
  // are never sampled.
  const int w = 22, h = 22, n = 10;
  std::vector<Color> mask = Fresh(w, h);
  EXPECT_FLOAT_EQ(DirtMask::CleanShare(mask, w, h, n), 0);
  // Clean 80 of the 100 samples: rows 1..15 of the sample rows (8 of them), every column.
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < n; ++i) mask[static_cast<size_t>(1 + 2 * j) * w + 1 + 2 * i].a = 0.95f;
  EXPECT_FLOAT_EQ(DirtMask::CleanShare(mask, w, h, n), 0.8f);
  // A sample at exactly 0.9 is still dirty.
  mask[static_cast<size_t>(1) * w + 1].a = 0.9f;
  EXPECT_FLOAT_EQ(DirtMask::CleanShare(mask, w, h, n), 0.79f);
  // Cleaning everything the samples miss changes nothing.
  for (int y = 0; y < h; ++y)
    for (int x = 20; x < w; ++x) mask[static_cast<size_t>(y) * w + x].a = 5;
  EXPECT_FLOAT_EQ(DirtMask::CleanShare(mask, w, h, n), 0.79f);
}

TEST(DirtMask, DegenerateGridsGiveNoNaN) {
  struct Case {
    int w, h, n;
    float alphaAtOrigin;
    float share;
  };
  const Case cases[] = {
      {10, 10, 0, 5, 0},    // no samples: nothing is clean (not 0 / 0)
      {10, 10, -3, 5, 0},   // nonsense size: the same
      {4, 4, 10, 5, 1},     // step 0: every sample is pixel (0, 0)
      {4, 4, 10, 0.1f, 0},
  };
  for (const Case& c : cases) {
    std::vector<Color> mask = Fresh(c.w, c.h);
    mask[0].a = c.alphaAtOrigin;
    EXPECT_FLOAT_EQ(DirtMask::CleanShare(mask, c.w, c.h, c.n), c.share) << c.w << "x" << c.h << " n " << c.n;
  }
}

TEST(DirtMask, UploadWritesOnlyTheStampedRectangleAndClampsTheAlpha) {
  engine::Texture texture(6, 6, engine::Color32::FromColor(DirtMask::kFresh));
  std::vector<Color> mask = Fresh(6, 6);
  mask[static_cast<size_t>(1) * 6 + 1].a = 2.5f;  // inside the rectangle
  mask[static_cast<size_t>(5) * 6 + 5].a = 1;     // outside it
  DirtMask::Upload(texture, mask, {0, 0, 3, 3});
  EXPECT_EQ(texture.GetImage().At(1, 1).a, 255);
  EXPECT_EQ(texture.GetImage().At(5, 5).a, engine::Color32::FromColor(DirtMask::kFresh).a);
}

}  // namespace
