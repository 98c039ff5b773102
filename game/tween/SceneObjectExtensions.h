// SceneObjectExtensions: layer changes over a whole hierarchy, finding a component by the
// interface it implements, and get-or-add for components.
//
// Notes
// - GetInterface refills one process-wide component list on every call instead of allocating
//   one; it is therefore not reentrant (main thread only).
// - The engine's own components never implement the game's interfaces, so the first component
//   of the object that implements T is the first game component that does.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace plumwick {

class SceneObjectExtensions {
 public:
  // The render layer of the object and of all its descendants, depth first.
  static void SetLayerRecursively(engine::SceneObject& selfObject, int layer);
  // Over the object and all its descendants: those on currLayer move to newLayer; the others
  // keep theirs, and their children are still visited.
  static void SwitchLayerRecursively(engine::SceneObject& selfObject, int currLayer, int newLayer);

  // The first of the object's components, in the engine's order, that implements T; nullptr
  // when none does.
  template <class T>
  static T* GetInterface(const engine::SceneObject& selfObject) {
    std::vector<engine::Component*>& storage = TempComponentsStorage();
    storage.clear();
    selfObject.GetComponents<engine::Component>(storage);
    for (engine::Component* component : storage)
      if (T* found = dynamic_cast<T*>(component)) return found;
    return nullptr;
  }

  // The object's component of type T, added when it has none.
  template <class T>
  static T* GetOrAddComponent(engine::SceneObject& selfObject) {
    if (T* existing = selfObject.GetComponent<T>()) return existing;
    return selfObject.AddComponent<T>();
  }
  template <class T>
  static T* GetOrAddComponent(engine::Component& component) {
    return GetOrAddComponent<T>(component.Owner());
  }

 private:
  // _tempComponentsStorage: created with room for 20 on first use.
  static std::vector<engine::Component*>& TempComponentsStorage();
};

}  // namespace plumwick
