// Utils: one-component setters for positions, scales and angles (the write side of the tween
// engine's property bindings), and small hierarchy helpers.
//
// Notes
// - Each setter reads the whole value, replaces one component and writes the whole value back.
// - Positions and Euler angles are world values, scales local ones.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace plumwick {

class Utils {
 public:
  // World position x / y / z.
  static void SetX(engine::SceneObject& object, float value);
  static void SetY(engine::SceneObject& object, float value);
  static void SetZ(engine::SceneObject& object, float value);
  // World position x / y / z (the read side of the tween bindings).
  static float GetX(const engine::SceneObject& object);
  static float GetY(const engine::SceneObject& object);
  static float GetZ(const engine::SceneObject& object);

  // Local scale x / y / z.
  static void SetScaleX(engine::Transform& transform, float value);
  static void SetScaleY(engine::Transform& transform, float value);
  static void SetScaleZ(engine::Transform& transform, float value);

  // World Euler angle x / y / z, in degrees.
  static void SetEulerX(engine::Transform& transform, float degrees);
  static void SetEulerY(engine::Transform& transform, float degrees);
  static void SetEulerZ(engine::Transform& transform, float degrees);

  // The engine's plain parent assignment (the child keeps its world position).
  static void AddChild(engine::SceneObject& child, engine::SceneObject& parent);
  // The direct children's transforms in sibling order; without includeInactive, the children
  // not active in the hierarchy are left out. Never the object itself.
  static std::vector<engine::Transform*> GetChildrenInObject(const engine::SceneObject& object, bool includeInactive);
  // Sets the active flag of every descendant (inactive ones too), and of the object itself with
  // includeSelf. An empty object does nothing.
  static void SetActiveRecursively(const engine::Ref<engine::SceneObject>& object, bool active, bool includeSelf);
  // Destroys every direct child at the end of the frame.
  static void DestroyAllChildren(engine::Transform& parent);
  // Destroys every direct child at once, from the last to the first.
  static void DestroyAllChildrenImmediate(engine::Transform& parent);
  // The rotation about z that turns the transform's up axis towards `position` (returned, not
  // applied).
  static engine::Quaternion LookAt2D(const engine::Transform& transform, engine::Vector3 position);

  // Fisher-Yates shuffle in place (Durstenfeld's form).
  template <class T>
  static void ShuffleList(std::vector<T>& list) {
    size_t n = list.size();
    while (n > 1) {
      size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
      --n;
      std::swap(list[k], list[n]);
    }
  }
};

}  // namespace plumwick
