// UiMethods: the operations of components that scene files may bind to interface events — a
// button's click, a toggle's value change, a pointer trigger's down and up.
//
//   ENGINE_REGISTER_UI_METHOD(SettingsPanel, "OnBack", &SettingsPanel::OnBack)
//   ENGINE_REGISTER_UI_METHOD(SettingsPanel, "SoundSwitch", &SettingsPanel::SoundSwitch)
//
// and in a scene file
//
//   "onClick": [{"object": "Menu/Settings", "component": "SettingsPanel", "method": "OnBack"}]
//   "onValueChanged": [{"object": "...", "component": "SettingsPanel", "method": "SoundSwitch"}]
//   "onClick": [{"object": "...", "component": "SettingsPanel", "method": "OnChoose", "argument": 2}]
//
// Notes
// - An operation takes nothing, or one bool, int, float or text. It gets the "argument" written
//   in the scene file when there is one, else the event's own value (a toggle's new state).
// - A registered operation serves the type and the types derived from it.
// - The operation's result, if it has one, is dropped.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// A value handed to a bound operation.
using UiArgument = std::variant<std::monostate, bool, int, float, std::string>;

enum class UiArgumentKind { None, Bool, Int, Float, Text, Other };
const char* UiArgumentKindName(UiArgumentKind kind);

template <class A>
constexpr UiArgumentKind UiArgumentKindOfValue() {
  using V = std::decay_t<A>;
  if constexpr (std::is_same_v<V, bool>) return UiArgumentKind::Bool;
  else if constexpr (std::is_same_v<V, int>) return UiArgumentKind::Int;
  else if constexpr (std::is_same_v<V, float>) return UiArgumentKind::Float;
  else if constexpr (std::is_same_v<V, std::string>) return UiArgumentKind::Text;
  else return UiArgumentKind::Other;
}

// What an event with these arguments hands to a bound operation.
template <class... Args>
constexpr UiArgumentKind UiArgumentKindOf() {
  if constexpr (sizeof...(Args) == 0) return UiArgumentKind::None;
  else if constexpr (sizeof...(Args) == 1) return (UiArgumentKindOfValue<Args>(), ...);
  else return UiArgumentKind::Other;
}

struct UiMethod {
  std::string name;
  std::type_index type = typeid(void);
  UiArgumentKind argument = UiArgumentKind::None;
  std::function<bool(const Component&)> accepts;
  std::function<void(Component&, const UiArgument&)> call;
};

class UiMethodRegistry {
 public:
  static UiMethodRegistry& Instance();

  // `method` is an operation of T or of a base of T.
  template <class T, class M>
  bool Register(std::string name, M method) {
    using Traits = MemberTraits<M>;
    static_assert(std::is_base_of_v<typename Traits::Class, T>, "the operation must belong to the type or a base");
    if constexpr (Traits::kArity == 0) {
      return Add<T>(std::move(name), UiArgumentKind::None, [method](T& t, const UiArgument&) { (t.*method)(); });
    } else {
      using Value = std::decay_t<typename Traits::Arg>;
      constexpr UiArgumentKind kind = UiArgumentKindOfValue<Value>();
      static_assert(kind != UiArgumentKind::Other, "a bound operation takes nothing, or one bool, int, float or text");
      return Add<T>(std::move(name), kind, [method](T& t, const UiArgument& a) {
        if (const Value* v = std::get_if<Value>(&a)) (t.*method)(*v);
      });
    }
  }

  // The operation of that name that the component's type (or a base of it) registered.
  const UiMethod* Find(const Component& component, std::string_view name) const;

 private:
  template <class M>
  struct MemberTraits;
  template <class C, class R>
  struct MemberTraits<R (C::*)()> {
    using Class = C;
    using Arg = void;
    static constexpr int kArity = 0;
  };
  template <class C, class R, class A>
  struct MemberTraits<R (C::*)(A)> {
    using Class = C;
    using Arg = A;
    static constexpr int kArity = 1;
  };

  template <class T>
  bool Add(std::string name, UiArgumentKind kind, std::function<void(T&, const UiArgument&)> call) {
    static_assert(std::is_base_of_v<Component, T>);
    auto m = std::make_unique<UiMethod>();
    m->name = std::move(name);
    m->type = typeid(T);
    m->argument = kind;
    m->accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    m->call = [call = std::move(call)](Component& c, const UiArgument& a) {
      if (T* t = dynamic_cast<T*>(&c)) call(*t, a);
    };
    _methods.push_back(std::move(m));
    return true;
  }

  std::vector<std::unique_ptr<UiMethod>> _methods;
};

}  // namespace engine

// Registers a component operation for interface events at start-up.
#define ENGINE_REGISTER_UI_METHOD(Type, Name, Method)                                         \
  namespace {                                                                                \
  [[maybe_unused]] const bool ENGINE_CONCAT(registered_ui_method_, __LINE__) =               \
      ::engine::UiMethodRegistry::Instance().Register<Type>(Name, Method);                   \
  }
