// FieldCodec: how a field's value is read from a scene file and copied into a clone.
//
// Scene-file forms:
//   numbers, booleans, texts          as JSON values
//   enumerations                      as integers
//   Vector2/3/4, Color, Rect          as arrays [x, y(, z(, w))]; a Color may be "#rrggbb(aa)"
//   Ref<SceneObject> / Ref<Component> {"object": "Root/Child"} (path in the same file)
//                                     {"template": "Resource/Path"} (a template's root)
//   Ref<Asset>                        {"resource": "Resource/Path"} or the path as a text
//   std::vector<T>                    as arrays
//   a record with Describe(...)       as an object of its fields
//   null                              an empty reference
//
// Cloning copies values; references into the cloned tree are redirected to the copies.
//
// Only the declarations of the JSON library are included here (every component header reaches
// this file): the codecs read values through the functions in json_field, defined once in
// FieldCodec.cpp. A file that works with JSON values itself includes <nlohmann/json.hpp>.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Component;

// A fault in a scene file, naming the file and the path in it ("objects/2/components/0/_speed").
class SceneFileError : public std::runtime_error {
 public:
  SceneFileError(const std::string& file, const std::string& path, const std::string& what)
      : std::runtime_error(file + (path.empty() ? "" : ": " + path) + ": " + what), _file(file), _path(path) {}
  const std::string& File() const { return _file; }
  const std::string& Path() const { return _path; }

 private:
  std::string _file, _path;
};

// What reading a field needs: finding objects by path, loading templates and assets.
struct ReadContext {
  std::string file;
  std::string path;  // JSON path of the value being read
  std::function<SceneObject*(const std::string&)> findObject;

  [[noreturn]] void Fail(const std::string& what) const { throw SceneFileError(file, path, what); }
};

// Originals to copies, for references inside a cloned tree.
struct CloneContext {
  std::unordered_map<const Object*, Object*> copies;
  template <class T>
  T* Map(T* original) const {
    if (!original) return nullptr;
    auto it = copies.find(original);
    return it == copies.end() ? original : static_cast<T*>(it->second);
  }
};

// Resolution helpers implemented in the core.
SceneObject* ResolveObjectReference(const nlohmann::json& j, ReadContext& ctx);
Component* FindComponentOn(SceneObject* object, const std::function<Component*(SceneObject*)>& pick);

// Asset loading by resource path, implemented by Resources.
Object* LoadAssetForField(const std::string& path, const std::type_info& type, ReadContext& ctx);

// The value of a JSON node as the codecs need it; each fails through ctx with what it expected.
namespace json_field {
bool ReadBool(const nlohmann::json& j, ReadContext& ctx);
double ReadNumber(const nlohmann::json& j, ReadContext& ctx);
// A whole number from lowest to highest; one outside fails, never wraps.
int64_t ReadWholeNumber(const nlohmann::json& j, ReadContext& ctx, int64_t lowest, int64_t highest);
int64_t ReadEnumValue(const nlohmann::json& j, ReadContext& ctx);
std::string ReadText(const nlohmann::json& j, ReadContext& ctx);
bool IsNull(const nlohmann::json& j);
// The number of elements of an array; not an array: fails with `expected`.
size_t ReadArraySize(const nlohmann::json& j, ReadContext& ctx, const char* expected);
const nlohmann::json& Element(const nlohmann::json& array, size_t index);
// Calls `each` with every member of an object, in the file's order; not an object: fails.
void ReadMembers(const nlohmann::json& j, ReadContext& ctx, const char* expected,
                 const std::function<void(const std::string& name, const nlohmann::json& value)>& each);
// A resource path written as a text or as {"resource": "path"}.
std::string ReadResourcePath(const nlohmann::json& j, ReadContext& ctx);
}  // namespace json_field

template <class T, class = void>
struct FieldCodec;

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static void Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
      out = json_field::ReadBool(j, ctx);
    } else if constexpr (std::is_integral_v<T>) {
      constexpr auto highest = std::numeric_limits<T>::max() > std::numeric_limits<int64_t>::max()
                                   ? std::numeric_limits<int64_t>::max()
                                   : static_cast<int64_t>(std::numeric_limits<T>::max());
      out = static_cast<T>(json_field::ReadWholeNumber(j, ctx, std::numeric_limits<T>::min(), highest));
    } else {
      out = static_cast<T>(json_field::ReadNumber(j, ctx));
    }
  }
  static void Copy(const T& from, T& to, CloneContext&) { to = from; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
    out = static_cast<T>(static_cast<std::underlying_type_t<T>>(json_field::ReadEnumValue(j, ctx)));
  }
  static void Copy(const T& from, T& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const nlohmann::json& j, std::string& out, ReadContext& ctx) { out = json_field::ReadText(j, ctx); }
  static void Copy(const std::string& from, std::string& to, CloneContext&) { to = from; }
};

void ReadFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, ReadContext& ctx);

template <>
struct FieldCodec<Vector2> {
  static void Read(const nlohmann::json& j, Vector2& v, ReadContext& ctx) { ReadFloats(j, &v.x, 2, 2, ctx); }
  static void Copy(const Vector2& f, Vector2& t, CloneContext&) { t = f; }
};
template <>
struct FieldCodec<Vector3> {
  static void Read(const nlohmann::json& j, Vector3& v, ReadContext& ctx) {
    float f[3] = {0, 0, 0};
    ReadFloats(j, f, 2, 3, ctx);
    v = {f[0], f[1], f[2]};
  }
  static void Copy(const Vector3& f, Vector3& t, CloneContext&) { t = f; }
};
template <>
struct FieldCodec<Vector4> {
  static void Read(const nlohmann::json& j, Vector4& v, ReadContext& ctx) { ReadFloats(j, &v.x, 4, 4, ctx); }
  static void Copy(const Vector4& f, Vector4& t, CloneContext&) { t = f; }
};
template <>
struct FieldCodec<Rect> {
  static void Read(const nlohmann::json& j, Rect& v, ReadContext& ctx) { ReadFloats(j, &v.x, 4, 4, ctx); }
  static void Copy(const Rect& f, Rect& t, CloneContext&) { t = f; }
};
template <>
struct FieldCodec<Color> {
  static void Read(const nlohmann::json& j, Color& c, ReadContext& ctx);
  static void Copy(const Color& f, Color& t, CloneContext&) { t = f; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx) {
    const size_t n = json_field::ReadArraySize(j, ctx, "expected an array");
    out.clear();
    out.resize(n);
    std::string base = ctx.path;
    for (size_t i = 0; i < n; ++i) {
      ctx.path = base + "/" + std::to_string(i);
      FieldCodec<T>::Read(json_field::Element(j, i), out[i], ctx);
    }
    ctx.path = base;
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, CloneContext& ctx) {
    to.clear();
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], ctx);
  }
};

// References.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
    if (json_field::IsNull(j)) {
      out.Reset();
      return;
    }
    if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, SceneObject>) {
      SceneObject* object = ResolveObjectReference(j, ctx);
      if constexpr (std::is_same_v<T, SceneObject>) {
        out = object;
      } else {
        Component* c = FindComponentOn(object, [](SceneObject* o) -> Component* { return PickComponent(o); });
        if (!c) ctx.Fail("the referenced object has no component of the field's type");
        out = static_cast<T*>(c);
      }
    } else {
      std::string path = json_field::ReadResourcePath(j, ctx);
      Object* asset = LoadAssetForField(path, typeid(T), ctx);
      T* typed = dynamic_cast<T*>(asset);
      if (!typed) ctx.Fail("resource \"" + path + "\" is not of the field's type");
      out = typed;
    }
  }
  static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext& ctx) { to = ctx.Map(from.Get()); }

 private:
  static Component* PickComponent(SceneObject* o);
};

// Plain records nested in a component, described by a static DescribeRecord(RecordDescription&).
template <class R>
class RecordDescription {
 public:
  template <class M>
  RecordDescription& Field(std::string name, M R::*member) {
    fields.push_back({std::move(name),
                      [member](R& r, const nlohmann::json& j, ReadContext& ctx) { FieldCodec<M>::Read(j, r.*member, ctx); },
                      [member](const R& f, R& t, CloneContext& ctx) { FieldCodec<M>::Copy(f.*member, t.*member, ctx); }});
    return *this;
  }
  struct Entry {
    std::string name;
    std::function<void(R&, const nlohmann::json&, ReadContext&)> read;
    std::function<void(const R&, R&, CloneContext&)> copy;
  };
  std::vector<Entry> fields;
};

template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && requires(RecordDescription<R>& d) { R::DescribeRecord(d); }>> {
  static const RecordDescription<R>& Description() {
    static const RecordDescription<R> d = [] {
      RecordDescription<R> r;
      R::DescribeRecord(r);
      return r;
    }();
    return d;
  }
  static void Read(const nlohmann::json& j, R& out, ReadContext& ctx) {
    std::string base = ctx.path;
    json_field::ReadMembers(j, ctx, "expected an object of fields", [&](const std::string& name, const nlohmann::json& value) {
      const auto* entry = Find(name);
      ctx.path = base + "/" + name;
      if (!entry) ctx.Fail("unknown field");
      entry->read(out, value, ctx);
    });
    ctx.path = base;
  }
  static void Copy(const R& from, R& to, CloneContext& ctx) {
    for (const auto& e : Description().fields) e.copy(from, to, ctx);
  }

 private:
  static const typename RecordDescription<R>::Entry* Find(const std::string& name) {
    for (const auto& e : Description().fields)
      if (e.name == name) return &e;
    return nullptr;
  }
};

}  // namespace engine

#include "engine/core/SceneObject.h"

template <class T>
engine::Component* engine::FieldCodec<engine::Ref<T>>::PickComponent(SceneObject* o) {
  if constexpr (std::is_base_of_v<Component, T>) return o->GetComponent<T>();
  else return nullptr;
}
