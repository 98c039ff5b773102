#include "engine/core/Resources.h"

#include <algorithm>
#include <cstdlib>  // defines __GLIBC__ where glibc is the C library
#include <fstream>
#include <sstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneReader.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The handles naming the objects and components of a tree, and how many of those there are.
std::pair<long, size_t> TreeHandles(const SceneObject& root) {
  long handles = root.HandleCount();
  size_t parts = 1;
  for (const auto& c : root.Components()) {
    handles += c->HandleCount();
    ++parts;
  }
  for (const Transform* child : root.GetTransform().Children()) {
    auto [h, p] = TreeHandles(child->Owner());
    handles += h;
    parts += p;
  }
  return {handles, parts};
}

}  // namespace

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

std::map<std::type_index, std::function<bool(const Object&)>>& Resources::BusyChecks() {
  static std::map<std::type_index, std::function<bool(const Object&)>> checks;
  return checks;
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
    auto it = self._templates.find({path, key});
    if (it != self._templates.end()) return it->second.root;
    auto file = FindFile(path, {".json"});
    if (file.empty()) return nullptr;
    // A template that refers back to one being read would be read again and again.
    if (std::find(self._templatesBeingRead.begin(), self._templatesBeingRead.end(), path) !=
        self._templatesBeingRead.end()) {
      std::string chain;
      for (const std::string& p : self._templatesBeingRead) chain += p + " -> ";
      throw SceneFileError(file.string(), "", "templates refer to each other in a cycle: " + chain + path);
    }
    self._templatesBeingRead.push_back(path);
    SceneObject* root = nullptr;
    try {
      root = SceneReader::ReadTemplate(file, path);
    } catch (...) {
      self._templatesBeingRead.pop_back();
      throw;
    }
    self._templatesBeingRead.pop_back();
    auto [ownHandles, parts] = TreeHandles(*root);
    self._templates[{path, key}] = Template{root, ownHandles, parts};
    return root;
  }
  auto cached = self._cache.find({path, key});
  if (cached != self._cache.end()) return cached->second.asset.get();
  auto& loaders = Loaders();
  auto loader = loaders.find(key);
  if (loader == loaders.end()) return nullptr;
  std::unique_ptr<Object> asset = loader->second(path);
  Object* raw = asset.get();
  if (asset) self._cache[{path, key}] = Entry{std::move(asset), false};
  return raw;
}

void Resources::Add(const std::string& path, std::unique_ptr<Object> asset, const std::type_info& type) {
  Engine::Current().Assets()._cache[{path, std::type_index(type)}] = Entry{std::move(asset), true};
}

bool Resources::IsLoadedAs(const std::string& path, const std::type_info& type) {
  Resources& self = Engine::Current().Assets();
  Key key{path, std::type_index(type)};
  return self._cache.count(key) > 0 || self._templates.count(key) > 0;
}

size_t Resources::LoadedCount() {
  Resources& self = Engine::Current().Assets();
  return self._cache.size() + self._templates.size();
}

bool Resources::ReleaseRound() {
  bool any = false;
  for (auto it = _templates.begin(); it != _templates.end();) {
    const Template& t = it->second;
    // A tree that changed since it was read cannot be told apart from one named from outside:
    // it stays.
    if (t.root->IsAlive() && TreeHandles(*t.root) != std::pair{t.ownHandles, t.parts}) {
      ++it;
      continue;
    }
    if (t.root->IsAlive()) Engine::Current().DestroyTemplate(t.root);
    it = _templates.erase(it);
    any = true;
  }
  const auto& checks = BusyChecks();
  for (auto it = _cache.begin(); it != _cache.end();) {
    const Object& asset = *it->second.asset;
    auto check = checks.find(it->first.second);
    if (it->second.pinned || asset.HandleCount() > 0 || (check != checks.end() && check->second(asset))) {
      ++it;
      continue;
    }
    // Erased before it is destroyed: a destructor that loads (or asks the cache) finds no half-gone entry.
    std::unique_ptr<Object> dying = std::move(it->second.asset);
    it = _cache.erase(it);
    dying.reset();
    any = true;
  }
  return any;
}

int Resources::ReleaseUnused() {
  Resources& self = Engine::Current().Assets();
  const size_t before = self._cache.size() + self._templates.size();
  // Releasing one thing can free another (a template its sprites, a sprite its texture).
  while (self.ReleaseRound()) {
  }
  self._releaseDue = false;
  for (const auto& letGo : self._onRelease) letGo();
  const auto released = static_cast<int>(before - self._cache.size() - self._templates.size());
#if defined(__GLIBC__)
  // What they held in small and middling blocks would stay resident in the C library's heaps
  // (each picture-decoding thread has its own), kept for a reuse that may never come; their free
  // pages go back to the system now. A few milliseconds, at a scene change.
  if (released > 0) malloc_trim(0);
#endif
  return released;
}

void Resources::EndFrame() {
  if (_releaseDue) ReleaseUnused();
}

}  // namespace engine
