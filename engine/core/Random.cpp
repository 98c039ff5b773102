#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

// The effects' sequence is a different one than the game's, but follows from the same seed.
constexpr uint32_t kEffectsSalt = 0x9e3779b9u;

struct Generators {
  Generators() { Seed(std::random_device{}()); }
  void Seed(uint32_t value) {
    seed = value;
    game.seed(value);
    effects.seed(value ^ kEffectsSalt);
  }
  uint32_t seed = 0;
  std::mt19937 game;
  std::mt19937 effects;
};

Generators& State() {
  static Generators generators;
  return generators;
}

}  // namespace

void Random::InitState(uint32_t seed) { State().Seed(seed); }

uint32_t Random::Seed() { return State().seed; }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(State().game);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  float t = std::uniform_real_distribution<float>(0.0f, 1.0f)(State().game);
  return min + (max - min) * t;
}

float Random::Value() { return Range(0.0f, 1.0f); }

uint32_t Random::EffectSeed() { return static_cast<uint32_t>(State().effects()); }

}  // namespace engine
