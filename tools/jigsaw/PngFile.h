// PngFile: the generator's PNG reading and writing. Every file is written beside its place and
// renamed when complete, so an interrupted run never leaves a half-written picture behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace jigsaw {

// Writes an image of `channels` 8-bit channels per pixel (2: grey and alpha, 3: RGB), rows
// given top-down. Throws std::runtime_error naming the file when it cannot be written.
void WritePng(const std::filesystem::path& file, int width, int height, int channels, const std::vector<uint8_t>& pixels);

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGB, rows top-down
};
// Reads any PNG as RGB; throws std::runtime_error naming the file when it cannot.
RgbImage ReadRgbPng(const std::filesystem::path& file);

// Writes text the same way (temporary file, then rename).
void WriteTextFile(const std::filesystem::path& file, const std::string& text);

}  // namespace jigsaw
