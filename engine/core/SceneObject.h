// SceneObject: a named thing in a scene with a transform, an active flag, a render layer and an
// ordered list of components. The engine owns it; code holds Ref<SceneObject> or raw pointers
// for the length of a call.
//
// Notes
// - Active in the hierarchy means: active itself and every ancestor active.
// - A template (loaded by resource path) is a scene object outside every scene: it never gets
//   hooks or frames, and Clone copies it into the active scene.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject : public Object {
 public:
  // Creates an empty, active object at the root of the active scene.
  static SceneObject* Create(std::string name = "New Object");
  // Finds an active object by name, or by a path "Root/Child/Leaf"; nullptr when none.
  static SceneObject* Find(std::string_view nameOrPath);

  ~SceneObject() override;

  Transform& GetTransform() const { return *_transform; }
  Scene* GetScene() const { return _scene; }
  bool IsTemplate() const { return _isTemplate; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  // Keeps this object's root alive across replacing scene loads.
  void MarkPersistent();

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // Adds a component by its registered type name; nullptr when no such type is registered.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  // This object first, then its descendants depth first in sibling order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;

  // Components in order, including ones waiting to be destroyed at the end of the frame.
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Calls every component that listens for `message`; nobody listening is not an error.
  void SendMessage(std::string_view message, const std::any& argument = {});

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend class SceneManager;

  SceneObject(std::string name, Scene* scene);
  void Attach(std::unique_ptr<Component> component);
  // Recomputes _activeInHierarchy here and below, after _activeSelf or the parent changed.
  void RefreshActiveInHierarchy();

  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  Scene* _scene = nullptr;
  bool _activeSelf = true;
  // _activeSelf of this object and all its parents, kept up to date by SetActive and SetParent so
  // that ActiveInHierarchy costs the same at any depth.
  bool _activeInHierarchy = true;
  bool _isTemplate = false;
  bool _unborn = false;      // being built by a scene load or a clone: no hooks yet
  bool _destroying = false;
  size_t _index = 0;         // slot in the engine's object list
  int _layer = 0;
};

template <class T>
T* Component::GetComponent() const {
  return _owner->GetComponent<T>();
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || ActiveInHierarchy())
    if (T* t = GetComponent<T>()) return t;
  for (Transform* child : _transform->Children())
    if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  GetComponents(out);
  for (Transform* child : _transform->Children()) child->Owner().GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = _transform; t; t = t->Parent())
    if (T* found = t->Owner().GetComponent<T>()) return found;
  return nullptr;
}

}  // namespace engine
