#include "engine/render/Dither.h"

#include <array>
#include <cstring>

namespace engine {
namespace {

// The ordered dither's thresholds, 0..63, each once: neighbours differ as much as they can, so
// that any share of pixels taking the upper level spreads evenly over the block.
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},    {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},   {63, 31, 55, 23, 61, 29, 53, 21},
};
constexpr int kThresholds = 64;

// For each 8-bit value of a channel with levels 0..maxLevel: the level at or below it, and how
// many of the 64 thresholds lie below its share of the way to the next level.
struct ChannelTable {
  std::array<uint8_t, 256> lower{};
  std::array<uint8_t, 256> upperCount{};
};

// The 8-bit value the GPU reads a level as (rounded; a level never lies half-way between two).
constexpr int LevelValue(int level, int maxLevel) { return (level * 255 + maxLevel / 2) / maxLevel; }

constexpr ChannelTable MakeTable(int maxLevel) {
  ChannelTable t;
  int level = 0;
  for (int v = 0; v < 256; ++v) {
    while (level < maxLevel && LevelValue(level + 1, maxLevel) <= v) ++level;
    const int low = LevelValue(level, maxLevel);
    t.lower[v] = static_cast<uint8_t>(level);
    if (v == low) continue;  // held exactly: never the upper level
    const int step = LevelValue(level + 1, maxLevel) - low;
    t.upperCount[v] = static_cast<uint8_t>((2 * (v - low) * kThresholds + step) / (2 * step));
  }
  return t;
}

constexpr ChannelTable kFiveBits = MakeTable(31);
constexpr ChannelTable kSixBits = MakeTable(63);

// Each channel's bits, shifted to their place in the 5-6-5 value, for every threshold and 8-bit
// value: a pixel is three look-ups, twice as fast as comparing with the threshold at each pixel
// (a row uses 8 of the thresholds: 12 KB of the 96 KB).
struct PackedTables {
  uint16_t red[kThresholds][256];
  uint16_t green[kThresholds][256];
  uint16_t blue[kThresholds][256];
};

constexpr PackedTables MakePackedTables() {
  PackedTables t{};
  for (int threshold = 0; threshold < kThresholds; ++threshold)
    for (int v = 0; v < 256; ++v) {
      t.red[threshold][v] =
          static_cast<uint16_t>((kFiveBits.lower[v] + (threshold < kFiveBits.upperCount[v])) << 11);
      t.green[threshold][v] =
          static_cast<uint16_t>((kSixBits.lower[v] + (threshold < kSixBits.upperCount[v])) << 5);
      t.blue[threshold][v] =
          static_cast<uint16_t>(kFiveBits.lower[v] + (threshold < kFiveBits.upperCount[v]));
    }
  return t;
}

constexpr PackedTables kPacked = MakePackedTables();

uint16_t Pack(Color32 c, int threshold) {
  return static_cast<uint16_t>(kPacked.red[threshold][c.r] | kPacked.green[threshold][c.g] |
                               kPacked.blue[threshold][c.b]);
}

}  // namespace

uint16_t DitherToRgb565(Color32 c, int x, int y) { return Pack(c, kBayer[y & 7][x & 7]); }

Color32 Rgb565ToColor32(uint16_t value) {
  return {static_cast<uint8_t>(LevelValue(value >> 11, 31)),
          static_cast<uint8_t>(LevelValue(value >> 5 & 63, 63)),
          static_cast<uint8_t>(LevelValue(value & 31, 31)), 255};
}

uint16_t Rgb565Pixels::At(int x, int y) const {
  uint16_t value;
  const size_t index = static_cast<size_t>(y) * _width + x;
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(_storage.data()) + 2 * index, sizeof value);
  return value;
}

Rgb565Pixels DitherToRgb565(Image&& image) {
  Rgb565Pixels out;
  out._width = image.Width();
  out._height = image.Height();
  out._storage = std::move(image.Pixels());
  image = Image();
  // Pixel i's two bytes go to where pixel i / 2 lay, which has been read by then: the values fill
  // the first half of the storage from its start without overwriting a pixel not yet converted.
  unsigned char* bytes = reinterpret_cast<unsigned char*>(out._storage.data());
  size_t index = 0;
  for (int y = 0; y < out._height; ++y) {
    const uint8_t* thresholds = kBayer[y & 7];
    for (int x = 0; x < out._width; ++x, ++index) {
      Color32 c;
      std::memcpy(&c, bytes + 4 * index, sizeof c);
      const uint16_t value = Pack(c, thresholds[x & 7]);
      std::memcpy(bytes + 2 * index, &value, sizeof value);
    }
  }
  return out;
}

}  // namespace engine
