// SineInTrack: the one tween segment the mini-games move and turn their pieces with — an
// absolute end value reached between two times with the sine ease-in.
#pragma once

#include "game/tween/Easing.h"
#include "game/tween/TweenParam.h"

namespace plumwick {

inline TweenParam SineInTrack(TweenType type, float endValue, float from, float to) {
  TweenParam p;
  p.type = type;
  p.initTime = from;
  p.endTime = to;
  p.endValue = endValue;
  p.offsetType = OffsetType::GLOBAL;
  p.easing = Easing::Sine::easeIn;
  return p;
}

}  // namespace plumwick
