#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

Color32 Color32::FromColor(Color c) {
  auto channel = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Image::Image(int width, int height, Color32 fill) {
  if (width < 0 || height < 0) throw ImageError("An image cannot have a negative size");
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, fill);
}

Image Image::LoadPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ImageError("Cannot open the picture " + path.string());
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodePng(bytes.data(), bytes.size(), path.string());
}

std::pair<int, int> Image::PngSize(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ImageError("Cannot open the picture " + path.string());
  // The signature and the IHDR chunk: 8 + 25 bytes; stb reads the size from them.
  uint8_t header[33] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  int w = 0, h = 0, channels = 0;
  if (in.gcount() != sizeof header || !stbi_info_from_memory(header, sizeof header, &w, &h, &channels) || w <= 0 ||
      h <= 0)
    throw ImageError("Cannot read the picture " + path.string() + ": not a PNG file");
  return {w, h};
}

Image Image::DecodePng(const uint8_t* data, size_t size, const std::string& what) {
  int w = 0, h = 0, channels = 0;
  if (size > static_cast<size_t>(INT32_MAX)) throw ImageError("The picture " + what + " is too large");
  stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!decoded) throw ImageError("Cannot read the picture " + what + ": " + stbi_failure_reason());
  Image image = FromTopDownRows(w, h, decoded, static_cast<size_t>(w) * 4);
  stbi_image_free(decoded);
  return image;
}

void Image::SavePng(const std::filesystem::path& path) const {
  if (Empty()) throw ImageError("Cannot write an empty picture to " + path.string());
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // PNG rows are top-down: write our last row first.
  const size_t stride = static_cast<size_t>(width_) * 4;
  const uint8_t* lastRow = Bytes() + stride * (height_ - 1);
  std::vector<uint8_t> flipped(stride * height_);
  for (int y = 0; y < height_; ++y) std::memcpy(flipped.data() + stride * y, lastRow - stride * y, stride);
  if (!stbi_write_png(path.string().c_str(), width_, height_, 4, flipped.data(), static_cast<int>(stride)))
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
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_,
                     pixels_.begin() + static_cast<ptrdiff_t>(y + 1) * width_,
                     pixels_.begin() + static_cast<ptrdiff_t>(height_ - 1 - y) * width_);
}

void Image::BleedIntoTransparent(int passes) {
  std::vector<Color32> next;
  for (int pass = 0; pass < passes; ++pass) {
    next = pixels_;
    bool changed = false;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        Color32& out = next[static_cast<size_t>(y) * width_ + x];
        Color32 self = At(x, y);
        if (self.a != 0 || self.r != 0 || self.g != 0 || self.b != 0) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            Color32 c = At(nx, ny);
            // A neighbour counts when it is visible or was coloured by an earlier pass.
            if (c.a == 0 && c.r == 0 && c.g == 0 && c.b == 0) continue;
            r += c.r, g += c.g, b += c.b, ++n;
          }
        }
        if (n == 0) continue;
        out = {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 0};
        changed = true;
      }
    }
    pixels_.swap(next);
    if (!changed) break;
  }
}

}  // namespace engine

namespace engine {
namespace {

// What one pixel of a reduced picture covers along one axis: source pixels and their weights.
struct Span {
  int first = 0;
  std::vector<float> weights;
};

// Output pixel i of `to` covers [i * from / to, (i + 1) * from / to) of the `from` source pixels.
std::vector<Span> SpansOf(int from, int to) {
  std::vector<Span> spans(static_cast<size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double a = i * step, b = (i + 1) * step;
    Span& span = spans[static_cast<size_t>(i)];
    span.first = static_cast<int>(a);
    for (int j = span.first; j < from && j < b; ++j)
      span.weights.push_back(static_cast<float>(std::min<double>(b, j + 1) - std::max<double>(a, j)));
  }
  return spans;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

Image Image::Reduced(int width, int height) const {
  width = std::clamp(width, 1, std::max(1, width_));
  height = std::clamp(height, 1, std::max(1, height_));
  if (Empty() || (width == width_ && height == height_)) return *this;
  const std::vector<Span> columns = SpansOf(width_, width), rows = SpansOf(height_, height);
  Image out(width, height);
  for (int y = 0; y < height; ++y) {
    const Span& row = rows[static_cast<size_t>(y)];
    for (int x = 0; x < width; ++x) {
      const Span& column = columns[static_cast<size_t>(x)];
      float area = 0, alpha = 0, r = 0, g = 0, b = 0;   // colours weighted by alpha and area
      float bledArea = 0, br = 0, bg = 0, bb = 0;       // coloured transparent pixels
      for (size_t j = 0; j < row.weights.size(); ++j) {
        for (size_t i = 0; i < column.weights.size(); ++i) {
          const float w = row.weights[j] * column.weights[i];
          const Color32 c = At(column.first + static_cast<int>(i), row.first + static_cast<int>(j));
          area += w;
          if (c.a != 0) {
            const float wa = w * c.a;
            alpha += wa;
            r += wa * c.r, g += wa * c.g, b += wa * c.b;
          } else if (c.r != 0 || c.g != 0 || c.b != 0) {
            bledArea += w;
            br += w * c.r, bg += w * c.g, bb += w * c.b;
          }
        }
      }
      Color32& o = out.At(x, y);
      if (alpha > 0)
        o = {ToByte(r / alpha), ToByte(g / alpha), ToByte(b / alpha), ToByte(alpha / area)};
      else if (bledArea > 0)
        o = {ToByte(br / bledArea), ToByte(bg / bledArea), ToByte(bb / bledArea), 0};
    }
  }
  return out;
}

}  // namespace engine
