// DirtMask: the arithmetic of a rubbing mask — stamping the rag's pixels into the mask, counting
// the clean points of the coarse sample grid, and copying only the stamped rectangle into the
// texture the dirt material reads. The dirt controller holds the pixels; these work on them.
//
// Notes
// - The mask keeps float colours, so the alpha of a pixel rubbed many times grows beyond 1; the
//   texture clamps it to 1 when it is written, which the shader reads as "fully clean".
// - The brush lands mirrored left to right: its column c goes to x = cx + px - c. Rows are not
//   mirrored. Everything is counted from the bottom-left corner, rows from the bottom.
// - Sampling never reads the texture: the float copy is the truth.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace plumwick {

struct DirtMask {
  // The colour of a fresh mask: black with alpha 0.1 (the dirt is whole).
  static constexpr engine::Color kFresh{0, 0, 0, 0.1f};
  // A sample counts as clean above this alpha.
  static constexpr float kCleanAlpha = 0.9f;

  // A rag (brush) as the stamp reads it: its pixels row by row from the bottom, the width of
  // one row and its pivot in whole pixels.
  struct Brush {
    const std::vector<engine::Color>* pixels = nullptr;
    int width = 0;
    int pivotX = 0;
    int pivotY = 0;
  };

  // Adds the brush's alpha into `mask` (width x height) with the brush pivot at mask pixel
  // (cx, cy); pixels outside the mask are skipped one by one. Returns the rectangle of mask
  // pixels it wrote (empty when the brush missed the mask entirely).
  static engine::RectInt Stamp(std::vector<engine::Color>& mask, int width, int height, const Brush& brush, int cx,
                               int cy);

  // The share of clean points on the grid of n x n samples: they start half a step in from the
  // left and bottom edges, with a step of size div (n + 1). 0 for n below 1.
  static float CleanShare(const std::vector<engine::Color>& mask, int width, int height, int n);

  // Writes the rectangle of `mask` into `texture` and uploads just that rectangle.
  static void Upload(engine::Texture& texture, const std::vector<engine::Color>& mask, engine::RectInt region);
};

}  // namespace plumwick
