#include "engine/core/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneReader.h"

namespace engine {

Resources::Resources() = default;
Resources::~Resources() = default;

std::map<std::type_index, Resources::Loader>& Resources::Loaders() {
  static std::map<std::type_index, Loader> loaders = [] {
    std::map<std::type_index, Loader> l;
    l[std::type_index(typeid(TextAsset))] = [](const std::string& path) -> std::unique_ptr<Object> {
      auto file = FindFile(path, {".json", ".txt"});
      if (file.empty()) return nullptr;
      return std::make_unique<TextAsset>(path, ReadFile(file));
    };
    return l;
  }();
  return loaders;
}

std::filesystem::path Resources::FindFile(const std::string& path, const std::vector<std::string>& extensions) {
  // Resource paths never leave the resources folder.
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return {};
  for (const std::string& ext : extensions) {
    auto file = Application::FindContent(std::filesystem::path("resources") / (path + ext));
    if (!file.empty()) return file;
  }
  return {};
}

std::string Resources::ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Object* Resources::LoadAs(const std::string& path, const std::type_info& type) {
  Resources& self = Engine::Current().Assets();
  std::type_index key(type);
  if (key == std::type_index(typeid(SceneObject))) {
    auto it = self.borrowed_.find({path, key});
    if (it != self.borrowed_.end()) return it->second;
    auto file = FindFile(path, {".json"});
    if (file.empty()) return nullptr;
    // A template that refers back to one being read would be read again and again.
    if (std::find(self.templatesBeingRead_.begin(), self.templatesBeingRead_.end(), path) !=
        self.templatesBeingRead_.end()) {
      std::string chain;
      for (const std::string& p : self.templatesBeingRead_) chain += p + " -> ";
      throw SceneFileError(file.string(), "", "templates refer to each other in a cycle: " + chain + path);
    }
    self.templatesBeingRead_.push_back(path);
    SceneObject* root = nullptr;
    try {
      root = SceneReader::ReadTemplate(file, path);
    } catch (...) {
      self.templatesBeingRead_.pop_back();
      throw;
    }
    self.templatesBeingRead_.pop_back();
    self.borrowed_[{path, key}] = root;
    return root;
  }
  auto cached = self.cache_.find({path, key});
  if (cached != self.cache_.end()) return cached->second.get();
  auto& loaders = Loaders();
  auto loader = loaders.find(key);
  if (loader == loaders.end()) return nullptr;
  std::unique_ptr<Object> asset = loader->second(path);
  Object* raw = asset.get();
  if (asset) self.cache_[{path, key}] = std::move(asset);
  return raw;
}

void Resources::Add(const std::string& path, std::unique_ptr<Object> asset, const std::type_info& type) {
  Engine::Current().Assets().cache_[{path, std::type_index(type)}] = std::move(asset);
}

}  // namespace engine
