// Scene: a loaded scene file — its name and its root objects in sibling order.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Transform;
class SceneObject;

class Scene {
 public:
  explicit Scene(std::string name, bool persistent = false) : _name(std::move(name)), _persistent(persistent) {}

  const std::string& Name() const { return _name; }
  bool IsLoaded() const { return _loaded; }
  // The hidden scene that holds the objects kept across scene loads.
  bool IsPersistent() const { return _persistent; }
  int RootCount() const { return static_cast<int>(_roots.size()); }
  std::vector<SceneObject*> GetRootObjects() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneObject;
  friend class SceneManager;

  std::string _name;
  bool _persistent;
  bool _loaded = true;
  std::vector<Transform*> _roots;
};

}  // namespace engine
