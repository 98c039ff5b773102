/*
 * Checks the kind of each JSON node before converting it, and turns object, template and resource
 * paths into live objects. A mismatch ends in ctx.Fail, which throws SceneFileError, so code after
 * a failed check never runs and needs no fallback return. The error names ctx.path, which the
 * calling codec must have set to the value being read; no function here sets it itself.
 */
#include "engine/core/FieldCodec.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonText.h"
#include "engine/core/Resources.h"

namespace engine {

namespace json_field {

bool ReadBool(const nlohmann::json& j, ReadContext& ctx) {
  if (!j.is_boolean()) ctx.Fail("expected true or false");
  return j.get<bool>();
}

double ReadNumber(const nlohmann::json& j, ReadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number");
  return j.get<double>();
}

int64_t ReadWholeNumber(const nlohmann::json& j, ReadContext& ctx, int64_t lowest, int64_t highest) {
  if (!j.is_number()) ctx.Fail("expected a number");
  // The stored kind of the number decides, not its value: 3 passes, 3.0 is held as floating point
  // and fails.
  if (!j.is_number_integer()) ctx.Fail("expected a whole number");
  // The range is tested before the conversion, which would wrap silently. An 8-bit unsigned field
  // passes 0 and 255, so 300 fails here.
  if (!IsWholeNumberIn(j, lowest, highest)) ctx.Fail("expected a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest));
  return j.get<int64_t>();
}

int64_t ReadEnumValue(const nlohmann::json& j, ReadContext& ctx) {
  if (!j.is_number_integer()) ctx.Fail("expected the enumeration's value as a whole number");
  return j.get<int64_t>();
}

std::string ReadText(const nlohmann::json& j, ReadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a text");
  return j.get<std::string>();
}

bool IsNull(const nlohmann::json& j) { return j.is_null(); }

size_t ReadArraySize(const nlohmann::json& j, ReadContext& ctx, const char* expected) {
  if (!j.is_array()) ctx.Fail(expected);
  return j.size();
}

const nlohmann::json& Element(const nlohmann::json& array, size_t index) { return array[index]; }

void ReadMembers(const nlohmann::json& j, ReadContext& ctx, const char* expected,
                 const std::function<void(const std::string& name, const nlohmann::json& value)>& each) {
  if (!j.is_object()) ctx.Fail(expected);
  for (auto it = j.begin(); it != j.end(); ++it) each(it.key(), it.value());
}

std::string ReadResourcePath(const nlohmann::json& j, ReadContext& ctx) {
  if (j.is_string()) return j.get<std::string>();
  // contains comes first because operator[] on a const object requires the key to exist.
  if (j.is_object() && j.contains("resource") && j["resource"].is_string()) return j["resource"].get<std::string>();
  ctx.Fail(R"(expected {"resource": "path"} or a resource path)");
}

}  // namespace json_field

// Never returns null: a path that finds nothing fails. "object" wins when both keys hold texts; if
// its value is not a text, "template" is tried.
SceneObject* ResolveObjectReference(const nlohmann::json& j, ReadContext& ctx) {
  if (!j.is_object()) ctx.Fail(R"(expected {"object": "path"} or {"template": "path"})");
  if (j.contains("object") && j["object"].is_string()) {
    std::string path = j["object"];
    // A context without findObject is treated like a path that was not found.
    SceneObject* o = ctx.findObject ? ctx.findObject(path) : nullptr;
    if (!o) ctx.Fail("no object \"" + path + "\" in this file");
    return o;
  }
  if (j.contains("template") && j["template"].is_string()) {
    std::string path = j["template"];
    SceneObject* o = Resources::Load<SceneObject>(path);
    if (!o) ctx.Fail("no template \"" + path + "\"");
    return o;
  }
  ctx.Fail(R"(expected {"object": "path"} or {"template": "path"})");
}

Component* FindComponentOn(SceneObject* object, const std::function<Component*(SceneObject*)>& pick) {
  // pick is never called with null, so it may dereference its argument.
  return object ? pick(object) : nullptr;
}

Object* LoadAssetForField(const std::string& path, const std::type_info& type, ReadContext& ctx) {
  Object* asset = Resources::LoadAs(path, type);
  if (!asset) ctx.Fail("no resource \"" + path + "\"");
  return asset;
}

// out must have room for maxCount floats. Elements the array lacks keep what out held, so callers
// with optional elements fill in defaults first: a Vector3 read from [1, 2] gets z = 0.
void ReadFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, ReadContext& ctx) {
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount)
    ctx.Fail("expected an array of " + std::to_string(minCount) +
             (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) ctx.Fail("expected numbers");
    out[i] = j[i].get<float>();
  }
}

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& c, ReadContext& ctx) {
  if (j.is_string()) {
    std::string s = j;
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    // Any other length leaves n at 0 and fails below. "#ff8000" fills three values and leaves a at
    // 255, giving about (1, 0.5, 0, 1).
    if (s.size() == 7 || s.size() == 9) n = std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a);
    if (n < 3) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    c = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  // Alpha stays 1 for a three-element array. Array values are used as they stand, without the
  // division by 255.
  float f[4] = {0, 0, 0, 1};
  ReadFloats(j, f, 3, 4, ctx);
  c = {f[0], f[1], f[2], f[3]};
}

}  // namespace engine
