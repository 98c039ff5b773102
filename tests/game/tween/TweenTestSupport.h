// A plain engine object with one float per property kind, and bindings that record every write
// and count every read, for the tween engine's tests.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/tween/Tween.h"

namespace tweentest {

using plumwick::OffsetType;
using plumwick::Tween;
using plumwick::TweenParam;
using plumwick::TweenType;

struct Probe : engine::Object {
  std::array<float, plumwick::kTweenTypeCount> value{};
  std::vector<std::pair<TweenType, float>> writes;
  int reads = 0;

  float& operator[](TweenType t) { return value[static_cast<size_t>(t)]; }
  // The values written to one property, in order.
  std::vector<float> Written(TweenType t) const {
    std::vector<float> out;
    for (auto& [type, v] : writes)
      if (type == t) out.push_back(v);
    return out;
  }
};

inline Tween::CallbackTable Bindings(Probe& probe) {
  Tween::CallbackTable table;
  for (size_t i = 0; i < table.size(); ++i) {
    auto type = static_cast<TweenType>(i);
    table[i].setCallback = [&probe, type, i](float v, const std::any&) {
      probe.value[i] = v;
      probe.writes.emplace_back(type, v);
    };
    table[i].getCallback = [&probe, i](const std::any&) {
      ++probe.reads;
      return probe.value[i];
    };
  }
  return table;
}

inline TweenParam Segment(TweenType type, float initTime, float endTime, float initValue, float endValue,
                          OffsetType offset = OffsetType::GLOBAL) {
  TweenParam p;
  p.type = type;
  p.initTime = initTime;
  p.endTime = endTime;
  p.initValue = initValue;
  p.endValue = endValue;
  p.offsetType = offset;
  return p;
}

}  // namespace tweentest
