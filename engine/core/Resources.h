// Resources: content loaded by resource path ("Puzzles/1", "Localization/German"), kept while
// something uses it.
//
// Notes
// - A path names a file below content/resources in one of the content roots (Application.h);
//   each asset type has a loader that knows its file extensions.
// - Templates are scene files with one root object ("object": {...}); Load<SceneObject> gives
//   that root, living outside every scene, ready to be cloned.
// - Missing content returns nullptr (with no log line: callers decide whether that is a fault).
// - Loaded assets and templates are released when nothing uses them any more, so that a child
//   playing level after level never holds every level's pictures and sounds at once. "Used"
//   means a handle (Ref) names the asset — a component's field, an animation, another asset (a
//   sprite names its texture), a clone of a template that names it — or, for a template, names
//   any object or component of its tree from outside the tree; or a check registered for the
//   asset's type says it is busy (a clip still playing). The engine sweeps at the end of every
//   frame in which a scene was unloaded, after that frame's destroys; a later Load reads the
//   file again. A raw pointer from Load is therefore good until the end of the frame: keep a Ref
//   to keep the asset.
// - Assets made in code and adopted with Add cannot be read again, so they stay.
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
  TextAsset(std::string name, std::string text) : Object(std::move(name)), _text(std::move(text)) {}
  const std::string& Text() const { return _text; }

 private:
  std::string _text;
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

  // Adopts an asset made in code under a path, so later loads find it (for the engine's lifetime).
  static void Add(const std::string& path, std::unique_ptr<Object> asset, const std::type_info& type);

  // A check that keeps an asset of type T loaded though no handle names it.
  template <class T>
  static void RegisterBusyCheck(std::function<bool(const T&)> busy) {
    BusyChecks()[std::type_index(typeid(T))] = [busy = std::move(busy)](const Object& o) {
      return busy(static_cast<const T&>(o));
    };
  }

  // True when the asset (or template) of that path and type is in memory now.
  template <class T>
  static bool IsLoaded(const std::string& path) {
    return IsLoadedAs(path, typeid(T));
  }
  static bool IsLoadedAs(const std::string& path, const std::type_info& type);
  // Assets and templates in memory now.
  static size_t LoadedCount();

  // Releases now every asset and template that nothing uses (see the notes); what that frees
  // in turn (a sprite's texture) goes too, and the free pages of the C library's heaps go back to
  // the system. Returns how many went.
  static int ReleaseUnused();
  // Runs `letGo` after every ReleaseUnused: a cache kept outside the assets (the pool of
  // temporary render textures) lets go there of what it holds only for reuse.
  void OnRelease(std::function<void()> letGo) { _onRelease.push_back(std::move(letGo)); }
  // Asks for ReleaseUnused at the end of this frame (a scene was unloaded).
  void ReleaseUnusedAtFrameEnd() { _releaseDue = true; }
  bool ReleaseDue() const { return _releaseDue; }
  // The engine calls this at the very end of every frame.
  void EndFrame();

 private:
  using Key = std::pair<std::string, std::type_index>;
  struct Entry {
    std::unique_ptr<Object> asset;
    bool pinned = false;  // made in code (Add): it cannot be read again
  };
  struct Template {
    SceneObject* root = nullptr;
    // Handles naming the tree's objects and components just after it was read (the tree's own
    // references to itself), and how many objects and components it had then.
    long ownHandles = 0;
    size_t parts = 0;
  };

  static std::map<std::type_index, Loader>& Loaders();
  static std::map<std::type_index, std::function<bool(const Object&)>>& BusyChecks();
  bool ReleaseRound();

  std::map<Key, Entry> _cache;
  std::map<Key, Template> _templates;
  bool _releaseDue = false;
  std::vector<std::function<void()>> _onRelease;
  std::vector<std::string> _templatesBeingRead;  // the chain of templates whose reading is under way
};

}  // namespace engine
