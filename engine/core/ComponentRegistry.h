// ComponentRegistry: component type names to factories and fields, so that scene files can
// build components and set their fields by name, and clones can copy them.
//
// A component describes its fields in a static member, which may reach private members:
//
//   class LogoRoot : public engine::Component {
//     float _showTime = 5.0f;
//    public:
//     static void Describe(engine::TypeDescription<LogoRoot>& t) { t.Field("_showTime", &LogoRoot::_showTime); }
//   };
//   ENGINE_REGISTER_COMPONENT(LogoRoot, "LogoRoot")     // in the .cpp
//
// A description may include its base's fields with t.Base<BaseType>().
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Component;
class SceneObject;

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, ReadContext&)> read;
  std::function<void(const Component& from, Component& to, CloneContext&)> copy;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<Component*(SceneObject&)> add;
  std::vector<FieldInfo> fields;

  const FieldInfo* FindField(std::string_view field) const;
};

template <class T>
class TypeDescription {
 public:
  explicit TypeDescription(std::vector<FieldInfo>& fields) : _fields(fields) {}

  template <class M>
  TypeDescription& Field(std::string name, M T::*member) {
    _fields.push_back(FieldInfo{
        std::move(name),
        [member](Component& c, const nlohmann::json& j, ReadContext& ctx) {
          FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
        },
        [member](const Component& from, Component& to, CloneContext& ctx) {
          FieldCodec<M>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, ctx);
        }});
    return *this;
  }

  // A field read and written through accessors.
  template <class V>
  TypeDescription& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
    _fields.push_back(FieldInfo{std::move(name),
                                [setter](Component& c, const nlohmann::json& j, ReadContext& ctx) {
                                  V value{};
                                  FieldCodec<V>::Read(j, value, ctx);
                                  (static_cast<T&>(c).*setter)(value);
                                },
                                [getter, setter](const Component& from, Component& to, CloneContext& ctx) {
                                  V value{};
                                  FieldCodec<V>::Copy((static_cast<const T&>(from).*getter)(), value, ctx);
                                  (static_cast<T&>(to).*setter)(value);
                                }});
    return *this;
  }

  template <class B>
  TypeDescription& Base() {
    TypeDescription<B> base(_fields);
    B::Describe(base);
    return *this;
  }

 private:
  std::vector<FieldInfo>& _fields;
};

template <class T>
concept DescribedComponent = requires(TypeDescription<T>& d) { T::Describe(d); };

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  template <class T>
  bool Register(std::string name) {
    ComponentType type;
    type.name = std::move(name);
    type.type = typeid(T);
    type.add = [](SceneObject& o) -> Component* { return o.AddComponent<T>(); };
    if constexpr (DescribedComponent<T>) {
      TypeDescription<T> d(type.fields);
      T::Describe(d);
    }
    Add(std::move(type));
    return true;
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  std::vector<std::string> Names() const;

 private:
  void Add(ComponentType type);
  std::vector<std::unique_ptr<ComponentType>> _types;
  std::unordered_map<std::string, ComponentType*> _byName;
  std::unordered_map<std::type_index, ComponentType*> _byType;
};

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Registers a component type under a name at start-up.
#define ENGINE_REGISTER_COMPONENT(Type, Name)                                              \
  namespace {                                                                              \
  [[maybe_unused]] const bool ENGINE_CONCAT(registered_component_, __LINE__) =             \
      ::engine::ComponentRegistry::Instance().Register<Type>(Name);                        \
  }
