// AnimationClip: a named set of keyframed curves with a length and a loop flag. Each curve keys
// one property (AnimationBinding.h) of the animated object or of an object below it, addressed by
// its path relative to the animated object ("" = the object itself, "Eye/Lid" = a grandchild).
// Events name an operation that the animated object's components offer (a sound on a footstep,
// sparkles at a jump's top), called when playback passes their time.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationBinding.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/ui/UiMethods.h"

namespace engine {

struct ClipCurve {
  std::string path;      // relative to the animated object; "" for the object itself
  std::string property;  // a registered property name, "localPosition.x"
  const AnimationBinding* binding = nullptr;
  AnimationCurve curve;
};

// Calls `method` on every component of the animated object that registered an operation of that
// name (ENGINE_REGISTER_UI_METHOD), with `argument` when it has one.
struct ClipEvent {
  float time = 0;  // seconds into the clip, within [0, length]
  std::string method;
  UiArgument argument;
};

// A looping clip lasts at least this long: a shorter loop cannot be seen at any frame rate, and
// each of its passes would pass its events again within one frame.
constexpr float kMinLoopingClipLength = 0.005f;

struct AnimationClip {
  std::string name;
  float length = 1;   // seconds, above 0
  bool loop = false;
  // Background motion (an idle loop): while only such clips play, frames may come less often.
  bool ambient = false;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // in time order
};

}  // namespace engine
