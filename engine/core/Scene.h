// Scene: a loaded scene file — its name and its root objects in sibling order.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Transform;
class SceneObject;

class Scene {
 public:
  explicit Scene(std::string name, bool persistent = false) : name_(std::move(name)), persistent_(persistent) {}

  const std::string& Name() const { return name_; }
  bool IsLoaded() const { return loaded_; }
  // The hidden scene that holds the objects kept across scene loads.
  bool IsPersistent() const { return persistent_; }
  int RootCount() const { return static_cast<int>(roots_.size()); }
  std::vector<SceneObject*> GetRootObjects() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneObject;
  friend class SceneManager;

  std::string name_;
  bool persistent_;
  bool loaded_ = true;
  std::vector<Transform*> roots_;
};

}  // namespace engine
