// Utils: one-component setters for positions, scales and angles (the write side of the tween
// engine's property bindings), and small hierarchy helpers.
//
// Notes
// - Each setter reads the whole value, replaces one component and writes the whole value back.
// - Positions and Euler angles are world values, scales local ones.
// - Material parameters go to the object's own material instance. Writing a property the
//   material does not have yet logs an error once (the write then gives it the property).
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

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

  // The object's own material: its renderer's instance (changing it leaves the objects that share
  // the source material alone). Throws std::runtime_error when the object has no renderer.
  static engine::Material& GetMaterial(engine::SceneObject& object);

  // Component x / y / z of the vector property `param` of the object's material. A vector
  // property is a 3-component value here: its fourth component is written as 0.
  static void SetMParamX(engine::SceneObject& object, std::string_view param, float value);
  static void SetMParamY(engine::SceneObject& object, std::string_view param, float value);
  static void SetMParamZ(engine::SceneObject& object, std::string_view param, float value);
  // Red / green / blue / alpha of the colour property `param` of the object's material.
  static void SetMParamR(engine::SceneObject& object, std::string_view param, float value);
  static void SetMParamG(engine::SceneObject& object, std::string_view param, float value);
  static void SetMParamB(engine::SceneObject& object, std::string_view param, float value);
  static void SetMParamA(engine::SceneObject& object, std::string_view param, float value);
  // The read side: the vector property without its fourth component, and the colour property.
  // A property the material does not have is logged as an error and reads as its default.
  static engine::Vector3 GetMParamVector(engine::SceneObject& object, std::string_view param);
  static engine::Color GetMParamColor(engine::SceneObject& object, std::string_view param);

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
