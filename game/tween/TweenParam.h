// TweenParam: the caller's description of one tween segment, with the vocabulary it is written
// in — the animated property kinds (TweenType), the offset kinds (OffsetType) and the three
// callback shapes the tween engine reads, writes and eases through.
//
// Notes
// - The opaque `data` of a segment is a std::any handed untouched to the property's callbacks;
//   the material-parameter kinds expect the shader property name as a std::string (or a
//   const char*).
// - A start value equal to NOT_SET (the lowest finite float) means "start from the property's
//   current value, read when the tween is added".
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>

#include "game/tween/Easing.h"

namespace plumwick {

// The property a track animates; the value indexes a callback table.
enum class TweenType : int32_t {
  X = 0,
  Y = 1,
  Z = 2,
  ALPHA = 3,
  SCALE = 4,
  XSCALE = 5,
  YSCALE = 6,
  ZSCALE = 7,
  XEULER = 8,
  YEULER = 9,
  ZEULER = 10,
  XMATPARAM = 11,
  YMATPARAM = 12,
  ZMATPARAM = 13,
  RMATPARAM = 14,
  GMATPARAM = 15,
  BMATPARAM = 16,
  AMATPARAM = 17,
  COUNT = 18,  // the number of property kinds; never a segment's type
};
inline constexpr size_t kTweenTypeCount = static_cast<size_t>(TweenType::COUNT);

// How a segment's start and end values are meant.
enum class OffsetType : int32_t {
  LOCAL = 1,   // offsets added to the property's value when the tween is added
  GLOBAL = 2,  // absolute values
};

// Writes a property.
using TweenSetCallback = std::function<void(float value, const std::any& data)>;
// Reads a property.
using TweenGetCallback = std::function<float(const std::any& data)>;
// The value at `t` seconds into a segment from `b` changing by `c` over `d` seconds.
using EasingCallback = std::function<float(float t, float b, float c, float d)>;

struct TweenParam {
  // The start value that means "from wherever the property is".
  static constexpr float NOT_SET = std::numeric_limits<float>::lowest();

  TweenType type = TweenType::X;
  float initTime = 0;    // seconds from the start of the tween
  float endTime = 0;     // seconds from the start of the tween
  float initValue = NOT_SET;
  float endValue = 0;
  bool playOnce = false;  // dropped after its first completion, so a loop plays it once
  std::any data;          // handed to both callbacks of the property
  OffsetType offsetType = OffsetType::LOCAL;
  float progress = 0;     // carried into the resolved segment; the engine does not read it
  EasingCallback easing = Easing::Linear::easeNone;
};

}  // namespace plumwick
