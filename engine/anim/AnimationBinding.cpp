#include "engine/anim/AnimationBinding.h"

#include <map>

#include "engine/core/Transform.h"

namespace engine {
namespace {

// Which part of a Transform a built-in property writes.
enum class TransformPart { Position, Scale, Euler };

class TransformComponent : public AnimatedProperty {
 public:
  TransformComponent(Transform* t, TransformPart part, int axis) : _target(t), _part(part), _axis(axis) {}
  void SetFloat(float v) override {
    Transform* t = _target.Get();
    if (!t) return;
    switch (_part) {
      case TransformPart::Position: t->SetLocalPosition(With(t->LocalPosition(), v)); break;
      case TransformPart::Scale: t->SetLocalScale(With(t->LocalScale(), v)); break;
      case TransformPart::Euler: t->SetLocalEulerAngles(With(t->LocalEulerAngles(), v)); break;
    }
  }

 private:
  Vector3 With(Vector3 vector, float v) const {
    (_axis == 0 ? vector.x : _axis == 1 ? vector.y : vector.z) = v;
    return vector;
  }
  Ref<Transform> _target;
  TransformPart _part;
  int _axis;
};

class ActiveFlag : public AnimatedProperty {
 public:
  explicit ActiveFlag(SceneObject* o) : _target(o) {}
  void SetFloat(float v) override {
    if (SceneObject* o = _target.Get()) o->SetActive(v != 0);
  }

 private:
  Ref<SceneObject> _target;
};

using BindingMap = std::map<std::string, AnimationBinding, std::less<>>;

BindingMap& Bindings() {
  // A function-local static is built on the first call, so the order in which static initialisers
  // run does not matter.
  static BindingMap bindings = [] {
    BindingMap map;
    const std::pair<const char*, TransformPart> parts[] = {
        {"localPosition", TransformPart::Position},
        {"localScale", TransformPart::Scale},
        {"localEulerAngles", TransformPart::Euler}};
    const char* axes[] = {"x", "y", "z"};
    for (const auto& entry : parts)
      for (int axis = 0; axis < 3; ++axis) {
        const TransformPart part = entry.second;  // a plain variable: lambdas capture no structured bindings
        std::string name = std::string(entry.first) + "." + axes[axis];
        map[name] = {name, AnimatedValueKind::Float,
                     [part, axis](SceneObject& o) -> std::unique_ptr<AnimatedProperty> {
                       return std::make_unique<TransformComponent>(&o.GetTransform(), part, axis);
                     }};
      }
    map["active"] = {"active", AnimatedValueKind::Discrete,
                     [](SceneObject& o) -> std::unique_ptr<AnimatedProperty> { return std::make_unique<ActiveFlag>(&o); }};
    return map;
  }();
  return bindings;
}

}  // namespace

bool AnimationBindings::Register(AnimationBinding binding) {
  std::string name = binding.property;
  // Assigning over an existing name reuses its map node, so a pointer that Find gave out earlier
  // stays valid and sees the new binding.
  Bindings()[name] = std::move(binding);
  return true;
}

const AnimationBinding* AnimationBindings::Find(std::string_view property) {
  auto& map = Bindings();
  auto it = map.find(property);
  return it == map.end() ? nullptr : &it->second;
}

// The names come out sorted, as the map orders them.
std::vector<std::string> AnimationBindings::Names() {
  std::vector<std::string> names;
  for (const auto& [name, binding] : Bindings()) names.push_back(name);
  return names;
}

}  // namespace engine
