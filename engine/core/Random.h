// Random: the game's random numbers, from one seedable generator.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // A whole number in [min, max) (max excluded); min when the range is empty.
  static int Range(int min, int max);
  // A number in [min, max] (both included).
  static float Range(float min, float max);
  // A number in [0, 1].
  static float Value();
};

}  // namespace engine
