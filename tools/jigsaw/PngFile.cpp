// The stb image reader and writer, compiled here with internal linkage so that the generator's
// library can be linked beside the engine, which compiles its own copy.
#include "tools/jigsaw/PngFile.h"

#include <fstream>
#include <stdexcept>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace jigsaw {
namespace {

std::filesystem::path PartFile(const std::filesystem::path& file) {
  std::filesystem::path part = file;
  part += ".part";
  return part;
}

}  // namespace

void WritePng(const std::filesystem::path& file, int width, int height, int channels, const std::vector<uint8_t>& pixels) {
  if (pixels.size() != static_cast<size_t>(width) * height * channels)
    throw std::runtime_error(file.string() + ": the pixels do not match the picture's size");
  std::filesystem::create_directories(file.parent_path());
  // Masks are long runs of 0 and 255: light compression with the "sub" filter keeps them small and
  // quick to write. Set once, before any writer thread reads it.
  [[maybe_unused]] static const bool configured = [] {
    stbi_write_png_compression_level = 2;
    stbi_write_force_png_filter = 1;
    return true;
  }();
  const std::filesystem::path part = PartFile(file);
  if (!stbi_write_png(part.c_str(), width, height, channels, pixels.data(), width * channels)) {
    std::filesystem::remove(part);
    throw std::runtime_error(file.string() + ": cannot write the picture");
  }
  std::filesystem::rename(part, file);
}

RgbImage ReadRgbPng(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
  if (!data) throw std::runtime_error(file.string() + ": cannot read the picture (" + stbi_failure_reason() + ")");
  RgbImage image{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 3)};
  stbi_image_free(data);
  return image;
}

void WriteTextFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  const std::filesystem::path part = PartFile(file);
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      std::filesystem::remove(part);
      throw std::runtime_error(file.string() + ": cannot write the file");
    }
  }
  std::filesystem::rename(part, file);
}

}  // namespace jigsaw
