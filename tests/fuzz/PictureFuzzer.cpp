// The picture reader: any bytes in a picture file are either refused with a message or read as a
// picture of the size its header gives, whole and reduced while read alike.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/render/Image.h"
#include "engine/render/PngReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQuietly();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::WriteScratch("picture.png", data, size);
  try {
    engine::PngReader reader(file);
    const int width = reader.Width(), height = reader.Height();
    if (width <= 0 || height <= 0) std::abort();  // a header without a size was taken
    // Pictures the reader takes can be large: only small ones are read through, both ways.
    if (static_cast<long long>(width) * height > (1 << 16)) return 0;
    const engine::Image whole = engine::Image::ReadPng(reader, width, height);
    if (whole.Width() != width || whole.Height() != height) std::abort();
    engine::PngReader again(file);
    const engine::Image half = engine::Image::ReadPng(again, (width + 1) / 2, (height + 1) / 2);
    if (half.Width() != (width + 1) / 2 || half.Height() != (height + 1) / 2) std::abort();
  } catch (const engine::ImageError&) {
  }
  return 0;
}
