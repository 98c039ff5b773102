/*
 * Reads one bound call from JSON and resolves its names to a live component and a registered
 * method, so that invoking it later needs no lookup. ReadUiCall checks the member names first,
 * then object, component, method and argument, each step using the result of the one before.
 * ctx.path is moved to the part being checked, so a failure names that place. The code relies on
 * ctx.Fail not returning.
 */
#include "engine/ui/UiEvent.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <typeindex>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonText.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

UiArgument ReadArgument(const nlohmann::json& j, UiArgumentKind kind, ReadContext& ctx) {
  switch (kind) {
    case UiArgumentKind::Bool:
      if (!j.is_boolean()) ctx.Fail("expected true or false");
      return j.get<bool>();
    case UiArgumentKind::Int:
      // The check comes before the conversion because get<int> would silently cut a fraction off.
      if (!IsWholeNumberIn(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        ctx.Fail("expected a whole number that fits an int");
      return j.get<int>();
    case UiArgumentKind::Float:
      // Whole numbers pass too, so 2 is read as 2.0.
      if (!j.is_number()) ctx.Fail("expected a number");
      return j.get<float>();
    case UiArgumentKind::Text:
      if (!j.is_string()) ctx.Fail("expected a text");
      return j.get<std::string>();
    case UiArgumentKind::None:
    case UiArgumentKind::Other:
      break;
  }
  // Reached when a call gives an argument to an operation that takes none, which is an error and
  // not ignored.
  ctx.Fail("the operation takes no argument");
}

std::string Text(const nlohmann::json& call, const char* member, ReadContext& ctx) {
  std::string base = ctx.path;
  if (!call.contains(member) || !call[member].is_string()) {
    // The path is extended only on failure, so a successful read leaves it as it was.
    ctx.path = base + "/" + member;
    ctx.Fail("expected a text");
  }
  return call[member].get<std::string>();
}

}  // namespace

void ReadUiCall(const nlohmann::json& j, UiCall& out, UiArgumentKind eventKind, ReadContext& ctx) {
  if (!j.is_object()) ctx.Fail(R"(expected {"object": "path", "component": "Type", "method": "Name"})");
  const std::string base = ctx.path;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "object" && it.key() != "component" && it.key() != "method" && it.key() != "argument") {
      ctx.path = base + "/" + it.key();
      ctx.Fail("unknown member of a bound call");
    }
  std::string objectPath = Text(j, "object", ctx);
  std::string typeName = Text(j, "component", ctx);
  std::string methodName = Text(j, "method", ctx);

  ctx.path = base + "/object";
  SceneObject* object = ResolveObjectReference(nlohmann::json{{"object", objectPath}}, ctx);

  ctx.path = base + "/component";
  const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
  if (!type) ctx.Fail("unknown component type \"" + typeName + "\"");
  Component* target = nullptr;
  // Takes the first living component whose exact type matches; one of a derived type does not
  // count.
  for (const auto& c : object->Components())
    if (const Component& component = *c; c->IsAlive() && std::type_index(typeid(component)) == type->type) {
      target = c.get();
      break;
    }
  if (!target) ctx.Fail("\"" + objectPath + "\" has no " + typeName);

  ctx.path = base + "/method";
  const UiMethod* method = UiMethodRegistry::Instance().Find(*target, methodName);
  if (!method) ctx.Fail(typeName + " has no operation \"" + methodName + "\" registered for interface events");

  out.target = target;
  out.method = method;
  // Presence alone decides, so an argument written as null counts as given and then fails the kind
  // check.
  out.fixedArgument = j.contains("argument");
  out.argument = {};
  if (out.fixedArgument) {
    ctx.path = base + "/argument";
    out.argument = ReadArgument(j["argument"], method->argument, ctx);
  } else if (method->argument != UiArgumentKind::None && method->argument != eventKind) {
    ctx.path = base;
    ctx.Fail(typeName + "." + methodName + " takes " + UiArgumentKindName(method->argument) +
             ": give it an \"argument\"");
  }
  ctx.path = base;
}

}  // namespace engine
