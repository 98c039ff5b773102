#include "game/devtools/DebugUtils.h"

namespace plumwick {

std::vector<const engine::AnimationClip*> DebugUtils::AnimClipList(const engine::Animator& animator) {
  std::vector<const engine::AnimationClip*> clips;
  const engine::AnimatorController* controller = animator.Controller();
  if (!controller) return clips;
  for (const auto& clip : controller->Clips()) clips.push_back(clip.get());
  return clips;
}

}  // namespace plumwick
