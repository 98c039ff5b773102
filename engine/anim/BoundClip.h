// BoundClip: a clip bound to the objects below one animated object, writing the clip's pose at a
// given clip time. Animator layers and skeleton tracks each hold one for what they play.
//
// Notes
// - Binding resolves every curve's path and property once; a curve whose object or component is
//   missing is skipped (and reported to the caller, which logs it).
// - Writes only what changed, so that a held pose (a finished clip, a paused game) does not fight
//   other code moving the same objects: float curves are written when the sample time differs
//   from the last write, discrete and text curves when their key changes. `force` writes all.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class SceneObject;

class BoundClip {
 public:
  // Binds `clip` below `root`; appends a description of each curve that could not be bound to
  // `missing` ("Eye/Lid localScale.x").
  void Bind(const AnimationClip* clip, SceneObject& root, std::vector<std::string>* missing);
  void Clear();
  const AnimationClip* Clip() const { return _clip; }

  // Writes the pose at clip time `time` (seconds, within [0, length]). `forceFloats` rewrites the
  // float curves even at an unchanged time; `forceAll` rewrites everything. Returns whether any
  // float curve was written.
  bool Apply(float time, bool forceFloats, bool forceAll);

 private:
  struct Channel {
    const ClipCurve* curve = nullptr;
    std::unique_ptr<AnimatedProperty> property;
    int lastKey = -1;
  };
  const AnimationClip* _clip = nullptr;
  std::vector<Channel> _channels;
  float _lastTime = 0;
  bool _written = false;
};

}  // namespace engine
