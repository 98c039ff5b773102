// MonkeyTouches: random fingers for robustness runs — taps, drags, long holds, several fingers
// at once and now and then a cancelled touch — queued through the same input queue a touch
// screen fills, so they reach whatever scene the game is in exactly as a child's hands would.
//
// Notes
// - The same seed gives the same gestures frame by frame (its own random generator, so the
//   game's random numbers are not disturbed).
// - Fingers get the smallest free id from 0 (0 is also the mouse's); at most kMaxFingers are down.
// - Positions are screen pixels anywhere on the screen, edges included.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class MonkeyTouches {
 public:
  static constexpr int kMaxFingers = 5;

  explicit MonkeyTouches(uint32_t seed) : _random(seed) {}

  // Queues this frame's finger events for a screen of the given size.
  void Step(int screenWidth, int screenHeight);

  uint64_t EventsQueued() const { return _queued; }
  int FingersDown() const { return static_cast<int>(_down.size()); }

 private:
  enum class Gesture { Tap, Drag, Hold };
  struct Finger {
    int id;
    Gesture gesture;
    int framesLeft;
    Vector2 position;
    Vector2 velocity;
  };

  void Press(int width, int height);
  Vector2 Anywhere(int width, int height);
  int Between(int lowest, int highest) { return std::uniform_int_distribution<int>(lowest, highest)(_random); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(_random); }
  void Queue(int finger, Vector2 position, int action);

  std::mt19937 _random;
  std::vector<Finger> _down;
  int _pause = 0;  // frames without a finger before the next gesture
  uint64_t _queued = 0;
};

// Feeds a monkey of the seed into the input queue of the current engine from the next frame on,
// in place of any other input source, and logs each scene it reaches.
void PlayMonkey(uint32_t seed);

}  // namespace engine
