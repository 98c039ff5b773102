#include "engine/render/Image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/ImageReducer.h"
#include "engine/render/PngReader.h"

namespace engine {

Color32 Color32::FromColor(Color c) {
  auto channel = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Image::Image(int width, int height, Color32 fill) {
  if (width < 0 || height < 0) throw ImageError("An image cannot have a negative size");
  _width = width;
  _height = height;
  _pixels.assign(static_cast<size_t>(width) * height, fill);
}

Image Image::LoadPng(const std::filesystem::path& path) {
  PngReader reader(path);
  return ReadPng(reader, reader.Width(), reader.Height());
}

Image Image::ReadPng(PngReader& reader, int width, int height) {
  ImageReducer reducer(reader.Width(), reader.Height(), width, height);
  std::vector<Color32> row(static_cast<size_t>(reader.Width()));
  for (int y = 0; y < reader.Height(); ++y) {
    reader.ReadRow(reinterpret_cast<uint8_t*>(row.data()));
    reducer.AddRow(row.data());
  }
  return reducer.Take();
}

std::pair<int, int> Image::PngSize(const std::filesystem::path& path) {
  PngReader reader(path);
  return {reader.Width(), reader.Height()};
}

void Image::SavePng(const std::filesystem::path& path) const {
  if (Empty()) throw ImageError("Cannot write an empty picture to " + path.string());
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // PNG rows are top-down: write our last row first.
  const size_t stride = static_cast<size_t>(_width) * 4;
  const uint8_t* lastRow = Bytes() + stride * (_height - 1);
  std::vector<uint8_t> flipped(stride * _height);
  for (int y = 0; y < _height; ++y) std::memcpy(flipped.data() + stride * y, lastRow - stride * y, stride);
  if (!stbi_write_png(path.string().c_str(), _width, _height, 4, flipped.data(), static_cast<int>(stride)))
    throw ImageError("Cannot write the picture " + path.string());
}

Image Image::FromTopDownRows(int width, int height, const uint8_t* rgba, size_t strideBytes) {
  Image image(width, height);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(image.Bytes() + rowBytes * (height - 1 - y), rgba + strideBytes * y, rowBytes);
  return image;
}

void Image::FlipVertically() {
  for (int y = 0; y < _height / 2; ++y)
    std::swap_ranges(_pixels.begin() + static_cast<ptrdiff_t>(y) * _width,
                     _pixels.begin() + static_cast<ptrdiff_t>(y + 1) * _width,
                     _pixels.begin() + static_cast<ptrdiff_t>(_height - 1 - y) * _width);
}

void Image::BleedIntoTransparent(int passes) {
  // Each pass reads the pixels as the last pass left them. It works in place, keeping only the
  // rows it has already changed as they were (the one below and the current one), so that a large
  // picture is never held twice.
  const auto blank = [](Color32 c) { return c.a == 0 && c.r == 0 && c.g == 0 && c.b == 0; };
  const size_t w = static_cast<size_t>(_width);
  std::vector<Color32> below(w), current(w);
  for (int pass = 0; pass < passes; ++pass) {
    bool changed = false;
    for (int y = 0; y < _height; ++y) {
      Color32* row = &At(0, y);
      std::swap(below, current);
      std::copy(row, row + w, current.begin());
      for (int x = 0; x < _width; ++x) {
        if (!blank(current[static_cast<size_t>(x)])) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          if (y + dy < 0 || y + dy >= _height) continue;
          const Color32* before = dy < 0 ? below.data() : dy == 0 ? current.data() : &At(0, y + 1);
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            if ((dx == 0 && dy == 0) || nx < 0 || nx >= _width) continue;
            // A neighbour counts when it is visible or was coloured by an earlier pass.
            const Color32 c = before[nx];
            if (blank(c)) continue;
            r += c.r, g += c.g, b += c.b, ++n;
          }
        }
        if (n == 0) continue;
        row[x] = {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 0};
        changed = true;
      }
    }
    if (!changed) break;
  }
}

Image Image::Reduced(int width, int height) const {
  ImageReducer reducer(_width, _height, width, height);
  if (Empty() || (reducer.Width() == _width && reducer.Height() == _height)) return *this;
  for (int y = _height - 1; y >= 0; --y) reducer.AddRow(_pixels.data() + static_cast<size_t>(y) * _width);
  return reducer.Take();
}

}  // namespace engine
