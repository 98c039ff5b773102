// HintHand: the two ways the level's hint hand shows a stuck child what to do, shared by the
// interaction controllers' hints. The hand is the level's hint object: an animator with the
// states "Notify_Click" (a hand tapping) and "Notify_Drag" (a hand pressing while it moves), on
// an object with a TweenObject that carries it along a path.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"

namespace plumwick::HintHand {

inline constexpr float kTapSeconds = 1.8f;  // the length of the tapping hand's clip
inline constexpr float kRubSeconds = 2.2f;  // the length of the pressing hand's clip

// A hand tapping at `at` (world); with `riseSpeed` (world units a second) it rises with
// what it taps, a balloon.
void Tap(engine::Animator* hand, engine::Vector3 at, float riseSpeed = 0);
// A hand pressed on `area` (world) rubbing from side to side across its middle.
void Rub(engine::Animator* hand, engine::Rect area);

}  // namespace plumwick::HintHand
