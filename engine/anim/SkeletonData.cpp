#include "engine/anim/SkeletonData.h"

#include "engine/anim/AnimationClipReader.h"
#include "engine/anim/JsonCursor.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneReader.h"

namespace engine {
namespace {

// The initializer runs for its side effect; the bool only gives it a variable to hang on.
[[maybe_unused]] const bool g_loaderRegistered = [] {
  Resources::RegisterLoader<SkeletonData>(
      [](const std::string& path) -> std::unique_ptr<Object> { return SkeletonData::Load(path); });
  return true;
}();

}  // namespace

std::unique_ptr<SkeletonData> SkeletonData::Read(const nlohmann::json& document, const std::string& file, const std::string& name) {
  JsonCursor root(document, file);
  root.ExpectObject({"animations"});
  std::unique_ptr<SkeletonData> data(new SkeletonData(name));
  JsonCursor animations = root["animations"];
  for (size_t i = 0; i < animations.ArraySize(); ++i) {
    auto clip = ReadAnimationClip(animations.At(i), false);
    if (data->FindAnimation(clip->name)) animations.At(i)["name"].Fail("a second animation named \"" + clip->name + "\"");
    data->_animations.push_back(std::move(clip));
  }
  return data;
}

std::unique_ptr<SkeletonData> SkeletonData::Load(const std::string& resourcePath) {
  auto file = Resources::FindFile(resourcePath, {".json"});
  if (file.empty()) return nullptr;
  nlohmann::json document = SceneReader::ParseFile(file, resourcePath);
  return Read(document, file.string(), resourcePath);
}

const AnimationClip* SkeletonData::FindAnimation(std::string_view animationName) const {
  for (const auto& a : _animations)
    if (a->name == animationName) return a.get();
  return nullptr;
}

}  // namespace engine
