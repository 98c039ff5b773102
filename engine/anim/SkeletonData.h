// SkeletonData: the named animations of a skeleton, loaded by resource path:
// Resources::Load<SkeletonData>("Skeletons/Fox") reads content/resources/Skeletons/Fox.json.
// The skeleton's bones are the child objects of the object that plays it; each animation is a
// clip (AnimationClipReader.h) driving them by path, without a loop flag: the caller of
// SetAnimation chooses looping.
//
//   {"animations": [{"name": "Walk", "length": 0.8, "curves": [...]}, ...]}
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

class SkeletonData : public Object {
 public:
  // Reads a skeleton document; faults are SceneFileErrors naming `file` and the JSON path.
  static std::unique_ptr<SkeletonData> Read(const nlohmann::json& document, const std::string& file, const std::string& name);
  // Loads the skeleton data at a resource path; nullptr when there is no such file.
  static std::unique_ptr<SkeletonData> Load(const std::string& resourcePath);

  const std::vector<std::unique_ptr<AnimationClip>>& Animations() const { return _animations; }
  const AnimationClip* FindAnimation(std::string_view animationName) const;

 private:
  explicit SkeletonData(std::string name) : Object(std::move(name)) {}
  std::vector<std::unique_ptr<AnimationClip>> _animations;
};

}  // namespace engine
