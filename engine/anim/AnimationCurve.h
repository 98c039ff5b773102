// AnimationCurve: keyframes of one animated value over time, and how to read the value between
// them.
//
// Notes
// - A key's interpolation governs the segment that starts at it: Linear, Constant (the value
//   holds until the next key: a step) or Smooth (cubic Hermite through the keys' tangents).
// - Before the first key the curve reads the first key's value, after the last key the last's.
// - Two keys at the same time make a jump: from that time on, the later key is in force.
// - Text keys (resource paths, e.g. a sprite to swap in) are held like Constant keys.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class Interpolation { Linear, Constant, Smooth };

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at this key (value per second), for Smooth segments
  float outTangent = 0;  // slope leaving this key
  Interpolation interpolation = Interpolation::Linear;  // of the segment that starts here
  std::string text;      // the key's value for text properties
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {}

  const std::vector<Keyframe>& Keys() const { return _keys; }
  bool Empty() const { return _keys.empty(); }

  // The key in force at `time`: the last key at or before it (0 before the first key, -1 when
  // the curve has no keys).
  int KeyIndexAt(float time) const;
  float Evaluate(float time) const;

  // Gives Smooth keys whose tangents were not written a slope through their neighbours
  // (flat at the first and last key); `given[i]` tells whether key i had its tangents written.
  void AutoTangents(const std::vector<bool>& given);

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace engine
