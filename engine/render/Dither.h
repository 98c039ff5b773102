// Dither: turns 8-bit colours into 16-bit RGB 5-6-5 (5 bits of red, 6 of green, 5 of blue) with
// an ordered 8 x 8 dither, for opaque pictures held on the GPU at half the memory of RGBA8.
//
//   Rgb565Pixels packed = DitherToRgb565(std::move(image));  // reuses the image's own storage
//   device.UpdateRgb565Texture(texture, {0, 0, w, h}, packed.Data(), packed.Width());
//
// Notes
// - Each channel lies between two 5-6-5 levels; a pixel takes the upper one where the pattern's
//   threshold at its place lies below the share of the way the colour has gone from the lower
//   to the upper one. Over every 8 x 8 block a flat colour averages to itself within 1/128 of a
//   level, and a smooth gradient becomes a fine, even mixture of neighbouring levels instead of
//   bands one level wide (a sky has about 30 of them from top to bottom otherwise).
// - A colour that 5-6-5 holds exactly (a level as the GPU reads it back: level * 255 / 31 for red
//   and blue, / 63 for green, rounded) converts to that level at every pixel: flat colours stay flat.
// - The pattern belongs to the pixel's place in the picture, not to the order of conversion.
// - Alpha is dropped: for opaque pictures only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// The 5-6-5 value of colour `c` at pixel (x, y) of a picture (red in the top 5 bits, blue in the
// low 5, as GL_UNSIGNED_SHORT_5_6_5 packs them).
uint16_t DitherToRgb565(Color32 c, int x, int y);

// The 8-bit colour a 5-6-5 value shows when the GPU samples it (alpha 255).
Color32 Rgb565ToColor32(uint16_t value);

// A picture in 5-6-5, rows bottom-up and tightly packed (Width() values each), held in the storage
// of the Image it was made from: making one never holds the picture's pixels twice.
class Rgb565Pixels {
 public:
  int Width() const { return _width; }
  int Height() const { return _height; }
  const uint16_t* Data() const { return reinterpret_cast<const uint16_t*>(_storage.data()); }
  uint16_t At(int x, int y) const;

 private:
  friend Rgb565Pixels DitherToRgb565(Image&& image);
  int _width = 0;
  int _height = 0;
  std::vector<Color32> _storage;  // the image's storage; its first half holds the 16-bit values
};

// Converts the picture where it lies; `image` is left empty.
Rgb565Pixels DitherToRgb565(Image&& image);

}  // namespace engine
