// Resources: content loaded by resource path ("Puzzles/1", "Localization/German") and kept for
// the engine's lifetime.
//
// Notes
// - A path names a file below content/resources in one of the content roots (Application.h);
//   each asset type has a loader that knows its file extensions.
// - Templates are scene files with one root object ("object": {...}); Load<SceneObject> gives
//   that root, living outside every scene, ready to be cloned.
// - Missing content returns nullptr (with no log line: callers decide whether that is a fault).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;

// Text content (JSON or plain text).
class TextAsset : public Object {
 public:
  TextAsset(std::string name, std::string text) : Object(std::move(name)), text_(std::move(text)) {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

class Resources {
 public:
  using Loader = std::function<std::unique_ptr<Object>(const std::string& resourcePath)>;

  Resources();
  ~Resources();

  // Registers how assets of type T are loaded (a module does this once, at start-up).
  template <class T>
  static void RegisterLoader(Loader loader) {
    Loaders()[std::type_index(typeid(T))] = std::move(loader);
  }

  template <class T>
  static T* Load(const std::string& path) {
    return dynamic_cast<T*>(LoadAs(path, typeid(T)));
  }
  static Object* LoadAs(const std::string& path, const std::type_info& type);

  // The first file "resources/<path><ext>" in the content roots for one of the extensions.
  static std::filesystem::path FindFile(const std::string& path, const std::vector<std::string>& extensions);
  static std::string ReadFile(const std::filesystem::path& file);

  // Adopts an asset made in code under a path, so later loads find it.
  static void Add(const std::string& path, std::unique_ptr<Object> asset, const std::type_info& type);

 private:
  static std::map<std::type_index, Loader>& Loaders();
  std::map<std::pair<std::string, std::type_index>, std::unique_ptr<Object>> cache_;
  std::map<std::pair<std::string, std::type_index>, Object*> borrowed_;
  std::vector<std::string> templatesBeingRead_;  // the chain of templates whose reading is under way
};

}  // namespace engine
