#include "game/tween/SceneObjectExtensions.h"

#include "engine/core/Transform.h"

namespace plumwick {

void SceneObjectExtensions::SetLayerRecursively(engine::SceneObject& selfObject, int layer) {
  selfObject.SetLayer(layer);
  for (engine::Transform* child : selfObject.GetTransform().Children()) SetLayerRecursively(child->Owner(), layer);
}

void SceneObjectExtensions::SwitchLayerRecursively(engine::SceneObject& selfObject, int currLayer, int newLayer) {
  if (selfObject.Layer() == currLayer) selfObject.SetLayer(newLayer);
  for (engine::Transform* child : selfObject.GetTransform().Children())
    SwitchLayerRecursively(child->Owner(), currLayer, newLayer);
}

std::vector<engine::Component*>& SceneObjectExtensions::TempComponentsStorage() {
  // Built once, at the first call; later calls return the same vector, so its contents last only
  // until the next GetInterface.
  static std::vector<engine::Component*> _tempComponentsStorage = [] {
    std::vector<engine::Component*> storage;
    storage.reserve(20);
    return storage;
  }();
  return _tempComponentsStorage;
}

}  // namespace plumwick
