// DebugUtils: small questions a developer asks of the running game.
#pragma once

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"

namespace plumwick {

class DebugUtils {
 public:
  // Every clip of the animator's controller asset, in the asset's order; empty without one.
  static std::vector<const engine::AnimationClip*> AnimClipList(const engine::Animator& animator);
};

}  // namespace plumwick
