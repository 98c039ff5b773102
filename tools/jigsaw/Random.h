// Random: the generator's own small, seeded random source (SplitMix64). Its sequence is fixed by
// this file alone, not by a standard library's distributions, so a pack comes out the same on
// every machine and every build.
#pragma once

#include <cstdint>
#include <string_view>

namespace jigsaw {

class Random {
 public:
  explicit Random(uint64_t seed) : _state(seed) {}

  uint64_t Next() {
    uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi).
  double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // +1 or -1 with equal chance.
  int Sign() { return (Next() >> 63) ? 1 : -1; }

  // A seed from a name (FNV-1a), so that every pack's shapes follow from its name.
  static uint64_t SeedOf(std::string_view name) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return h;
  }

 private:
  uint64_t _state;
};

}  // namespace jigsaw
