// Random: the game's random numbers, from one seedable generator, and the seeds of effects.
//
// Effects (particle sprays) draw from a second generator seeded from the same seed: a run with a
// given seed sprays the same sparkles every time, and a spray never moves the game's own sequence
// (which piece goes to which slot). Until a seed is set, the seed is drawn once from the system.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  // Seeds the game's generator and the effects' generator.
  static void InitState(uint32_t seed);
  // The seed of the last InitState, or the one drawn from the system at the first use.
  static uint32_t Seed();
  // A whole number in [min, max) (max excluded); min when the range is empty.
  static int Range(int min, int max);
  // A number in [min, max] (both included).
  static float Range(float min, float max);
  // A number in [0, 1].
  static float Value();
  // The seed of a new effect's own generator: the next number of the effects' sequence.
  static uint32_t EffectSeed();
};

}  // namespace engine
