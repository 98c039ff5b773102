// AnimationBinding: the properties that animation clips can key, by name, and how a property is
// written on a scene object. A module adds its own property kinds here without the animation
// module knowing it (the renderer adds colour and sprite properties, for example).
//
// Built-in properties (on the object's Transform and the object itself):
//   "localPosition.x" "localPosition.y" "localPosition.z"
//   "localScale.x" "localScale.y" "localScale.z"
//   "localEulerAngles.x" "localEulerAngles.y" "localEulerAngles.z"   (degrees)
//   "active"                                                          (discrete: 0 off, else on)
//
// Adding one, from a module's .cpp at start-up:
//   ENGINE_REGISTER_ANIMATED_FLOAT(SpriteRenderer, "color.a",
//       [](SpriteRenderer& r, float a) { auto c = r.GetColor(); c.a = a; r.SetColor(c); })
//   ENGINE_REGISTER_ANIMATED_TEXT(SpriteRenderer, "sprite",
//       [](SpriteRenderer& r, const std::string& path) { r.SetSprite(Resources::Load<Sprite>(path)); })
//
// Notes
// - Clip files name properties; a clip that names a property nobody registered is a file error,
//   so property registrations must run before content loads (static initialisers do).
// - Float values are interpolated; Discrete values (flags) and Text values (resource paths)
//   hold each key until the next one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

enum class AnimatedValueKind { Float, Discrete, Text };

// One property of one scene object, ready to be written every frame.
class AnimatedProperty {
 public:
  virtual ~AnimatedProperty() = default;
  virtual void SetFloat(float) {}
  virtual void SetText(const std::string&) {}
};

struct AnimationBinding {
  std::string property;
  AnimatedValueKind kind = AnimatedValueKind::Float;
  // The writer of this property on `target`, or nullptr when the object lacks what it drives
  // (a colour on an object without a renderer).
  std::function<std::unique_ptr<AnimatedProperty>(SceneObject& target)> bind;
};

class AnimationBindings {
 public:
  // Adds a property kind (replacing one of the same name); returns true, for static initialisers.
  static bool Register(AnimationBinding binding);
  static const AnimationBinding* Find(std::string_view property);
  static std::vector<std::string> Names();

  // A property written on the first component of type C on the target object.
  template <class C>
  static bool RegisterFloat(std::string property, std::function<void(C&, float)> set, bool discrete = false) {
    return Register({std::move(property), discrete ? AnimatedValueKind::Discrete : AnimatedValueKind::Float,
                     [set](SceneObject& o) -> std::unique_ptr<AnimatedProperty> {
                       C* c = o.GetComponent<C>();
                       if (!c) return nullptr;
                       return std::make_unique<ComponentFloat<C>>(c, set);
                     }});
  }
  template <class C>
  static bool RegisterText(std::string property, std::function<void(C&, const std::string&)> set) {
    return Register({std::move(property), AnimatedValueKind::Text,
                     [set](SceneObject& o) -> std::unique_ptr<AnimatedProperty> {
                       C* c = o.GetComponent<C>();
                       if (!c) return nullptr;
                       return std::make_unique<ComponentText<C>>(c, set);
                     }});
  }

 private:
  template <class C>
  struct ComponentFloat : AnimatedProperty {
    ComponentFloat(C* c, std::function<void(C&, float)> s) : target(c), set(std::move(s)) {}
    void SetFloat(float v) override {
      if (C* c = target.Get()) set(*c, v);
    }
    Ref<C> target;
    std::function<void(C&, float)> set;
  };
  template <class C>
  struct ComponentText : AnimatedProperty {
    ComponentText(C* c, std::function<void(C&, const std::string&)> s) : target(c), set(std::move(s)) {}
    void SetText(const std::string& v) override {
      if (C* c = target.Get()) set(*c, v);
    }
    Ref<C> target;
    std::function<void(C&, const std::string&)> set;
  };
};

}  // namespace engine

// Registers an animatable property of a component type at start-up (see the banner).
#define ENGINE_REGISTER_ANIMATED_FLOAT(Type, Name, ...)                                       \
  namespace {                                                                                \
  [[maybe_unused]] const bool ENGINE_ANIM_CONCAT(registered_animated_, __LINE__) =            \
      ::engine::AnimationBindings::RegisterFloat<Type>(Name, __VA_ARGS__);                    \
  }
#define ENGINE_REGISTER_ANIMATED_TEXT(Type, Name, ...)                                        \
  namespace {                                                                                \
  [[maybe_unused]] const bool ENGINE_ANIM_CONCAT(registered_animated_, __LINE__) =            \
      ::engine::AnimationBindings::RegisterText<Type>(Name, __VA_ARGS__);                     \
  }
#define ENGINE_ANIM_CONCAT_INNER(a, b) a##b
#define ENGINE_ANIM_CONCAT(a, b) ENGINE_ANIM_CONCAT_INNER(a, b)
