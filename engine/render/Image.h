// Image: a CPU-side RGBA8 picture with PNG reading and writing — the pixels behind a texture,
// a read-back of the screen or of a render target, and what screenshots are written from.
//
// Notes
// - Rows run bottom-up: pixel (0, 0) is the bottom-left corner, like texture coordinates and GL
//   read-backs. PNG files are top-down; Load and Save flip rows so that callers never have to.
// - Colours are straight (not premultiplied) 8-bit RGBA.
// - Load and Save throw ImageError with the path and the reason; a failed load changes nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PngReader;

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr bool operator==(const Color32&) const = default;
  // Each channel scaled to 0..255 with rounding; values outside 0..1 are clamped.
  static Color32 FromColor(Color c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Color32 fill = {});

  int Width() const { return _width; }
  int Height() const { return _height; }
  bool Empty() const { return _width == 0 || _height == 0; }

  // Pixel (x, y) with y counted from the bottom; coordinates must be inside the image.
  Color32 At(int x, int y) const { return _pixels[static_cast<size_t>(y) * _width + x]; }
  Color32& At(int x, int y) { return _pixels[static_cast<size_t>(y) * _width + x]; }
  const std::vector<Color32>& Pixels() const { return _pixels; }
  std::vector<Color32>& Pixels() { return _pixels; }
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(_pixels.data()); }
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(_pixels.data()); }

  // Reads a PNG (any bit depth or colour type; converted to RGBA8).
  static Image LoadPng(const std::filesystem::path& path);
  // Reads the picture of a PNG that `reader` has opened, reduced to `width` x `height` as it is
  // read (as Reduced does), holding no more than the reduced picture and a row of the file's.
  static Image ReadPng(PngReader& reader, int width, int height);
  // The width and height in a PNG's header, without decoding its pixels. Throws ImageError for a
  // file that is missing or holds no PNG.
  static std::pair<int, int> PngSize(const std::filesystem::path& path);
  // Writes the image as an RGBA PNG, creating missing parent folders.
  void SavePng(const std::filesystem::path& path) const;

  // Builds an image from rows stored top-down (as windowing and font libraries hand them out).
  static Image FromTopDownRows(int width, int height, const uint8_t* rgba, size_t strideBytes);
  void FlipVertically();

  // Gives fully transparent pixels the colour of an opaque neighbour (alpha stays 0), so that
  // bilinear filtering at the edge of a shape blends towards the shape's own colour instead of
  // towards black. `passes` is how many pixels deep the colour spreads.
  void BleedIntoTransparent(int passes = 2);

  // The picture reduced to `width` x `height` (each at most its own, at least one pixel), each
  // pixel the average over the area of this picture it covers (see ImageReducer). Its own size:
  // a copy.
  Image Reduced(int width, int height) const;

 private:

  int _width = 0;
  int _height = 0;
  std::vector<Color32> _pixels;
};

}  // namespace engine
