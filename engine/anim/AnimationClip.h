// AnimationClip: a named set of keyframed curves with a length and a loop flag. Each curve keys
// one property (AnimationBinding.h) of the animated object or of an object below it, addressed by
// its path relative to the animated object ("" = the object itself, "Eye/Lid" = a grandchild).
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationBinding.h"
#include "engine/anim/AnimationCurve.h"

namespace engine {

struct ClipCurve {
  std::string path;      // relative to the animated object; "" for the object itself
  std::string property;  // a registered property name, "localPosition.x"
  const AnimationBinding* binding = nullptr;
  AnimationCurve curve;
};

struct AnimationClip {
  std::string name;
  float length = 1;   // seconds, above 0
  bool loop = false;
  // Background motion (an idle loop): while only such clips play, frames may come less often.
  bool ambient = false;
  std::vector<ClipCurve> curves;
};

}  // namespace engine
