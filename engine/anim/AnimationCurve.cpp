#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

int AnimationCurve::KeyIndexAt(float time) const {
  if (_keys.empty()) return -1;
  auto after = std::upper_bound(_keys.begin(), _keys.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  if (after == _keys.begin()) return 0;
  return static_cast<int>(after - _keys.begin()) - 1;
}

float AnimationCurve::Evaluate(float time) const {
  int i = KeyIndexAt(time);
  if (i < 0) return 0;
  const Keyframe& a = _keys[i];
  if (time <= a.time || i + 1 >= static_cast<int>(_keys.size())) return a.value;
  const Keyframe& b = _keys[i + 1];
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float u = (time - a.time) / span;
  switch (a.interpolation) {
    case Interpolation::Constant:
      return a.value;
    case Interpolation::Linear:
      return a.value + (b.value - a.value) * u;
    case Interpolation::Smooth: {
      float u2 = u * u, u3 = u2 * u;
      float h00 = 2 * u3 - 3 * u2 + 1;
      float h10 = u3 - 2 * u2 + u;
      float h01 = -2 * u3 + 3 * u2;
      float h11 = u3 - u2;
      return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
    }
  }
  return a.value;
}

void AnimationCurve::AutoTangents(const std::vector<bool>& given) {
  int n = static_cast<int>(_keys.size());
  for (int i = 0; i < n; ++i) {
    if (i < static_cast<int>(given.size()) && given[i]) continue;
    float slope = 0;
    if (i > 0 && i + 1 < n) {
      float span = _keys[i + 1].time - _keys[i - 1].time;
      if (span > 0) slope = (_keys[i + 1].value - _keys[i - 1].value) / span;
    }
    _keys[i].inTangent = _keys[i].outTangent = slope;
  }
}

}  // namespace engine
