#include "engine/core/SceneReader.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

using nlohmann::json;

// Render layers are the bits of a camera's 32-bit culling mask.
constexpr int kLastRenderLayer = 31;

// A component whose field values wait for ReadAllFields. description points into the caller's
// document, which must not change or go away before then.
struct PendingFields {
  Component* component;
  const ComponentType* type;
  const json* description;
  std::string path;
};

class Builder {
 public:
  Builder(std::string file, Scene* scene, bool asTemplate) : _file(std::move(file)), _scene(scene), _template(asTemplate) {}

  SceneObject* BuildObject(const json& j, const std::string& path, Transform* parent) {
    if (!j.is_object()) Fail(path, "expected an object");
    std::string name = "New Object";
    if (j.contains("name")) {
      if (!j["name"].is_string()) Fail(path + "/name", "expected a text");
      name = j["name"];
    }
    Engine& engine = Engine::Current();
    SceneObject* o = _template ? engine.CreateTemplateObject(name) : engine.CreateObject(name, _scene);
    _built.push_back(o);
    MarkUnborn(o);
    if (parent) o->GetTransform().SetParent(parent, false);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const std::string at = path + "/" + key;
      if (key == "name" || key == "children" || key == "components" || key == "transform") continue;
      if (key == "active") {
        if (!it->is_boolean()) Fail(at, "expected true or false");
        SetActiveQuietly(o, it->get<bool>());
      } else if (key == "layer") {
        if (!IsWholeNumberIn(*it, 0, kLastRenderLayer)) Fail(at, "expected a render layer from 0 to 31");
        o->SetLayer(it->get<int>());
      } else {
        Fail(at, "unknown member of a scene object");
      }
    }
    if (j.contains("transform")) ReadTransform(o, j["transform"], path + "/transform");
    if (j.contains("components")) {
      const json& list = j["components"];
      if (!list.is_array()) Fail(path + "/components", "expected an array");
      for (size_t i = 0; i < list.size(); ++i) AddComponent(o, list[i], path + "/components/" + std::to_string(i));
    }
    if (j.contains("children")) {
      const json& list = j["children"];
      if (!list.is_array()) Fail(path + "/children", "expected an array");
      for (size_t i = 0; i < list.size(); ++i)
        BuildObject(list[i], path + "/children/" + std::to_string(i), &o->GetTransform());
    }
    return o;
  }

  void ReadAllFields(const std::vector<SceneObject*>& roots) {
    ReadContext ctx;
    ctx.file = _file;
    ctx.findObject = [&roots](const std::string& objectPath) -> SceneObject* {
      size_t slash = objectPath.find('/');
      std::string first = objectPath.substr(0, slash);
      for (SceneObject* r : roots) {
        if (r->Name() != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->GetTransform().Find(objectPath.substr(slash + 1))) return &t->Owner();
      }
      return nullptr;
    };
    for (PendingFields& p : _pending) {
      for (auto it = p.description->begin(); it != p.description->end(); ++it) {
        if (it.key() == "type" || it.key() == "enabled") continue;
        ctx.path = p.path + "/" + it.key();
        const FieldInfo* field = p.type->FindField(it.key());
        if (!field) ctx.Fail("unknown field of " + p.type->name);
        field->read(*p.component, it.value(), ctx);
      }
    }
  }

  void Abandon() {
    for (auto it = _built.rbegin(); it != _built.rend(); ++it)
      if ((*it)->IsAlive() && !(*it)->GetTransform().Parent()) Engine::Current().DestroyImmediate(*it);
  }

  [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
    throw SceneFileError(_file, path, what);
  }

 private:
  static void MarkUnborn(SceneObject* o);
  // Nothing here holds hooks back; the quiet comes from the unborn mark, so MarkUnborn has to run
  // first.
  static void SetActiveQuietly(SceneObject* o, bool active) { o->SetActive(active); }

  void ReadTransform(SceneObject* o, const json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, "expected an object");
    Transform* transform = &o->GetTransform();
    if (j.contains("type")) {
      if (!j["type"].is_string()) Fail(path + "/type", "expected a text");
      const ComponentType* type = ComponentRegistry::Instance().Find(j["type"].get<std::string>());
      if (!type) Fail(path + "/type", "unknown component type \"" + j["type"].get<std::string>() + "\"");
      Component* c = type->add(*o);
      transform = dynamic_cast<Transform*>(c);
      if (!transform) Fail(path + "/type", "not a transform type");
    }
    const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*transform)));
    if (!type) Fail(path, "the transform type is not registered");
    _pending.push_back({transform, type, &j, path});
  }

  void AddComponent(SceneObject* o, const json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, "expected an object");
    if (!j.contains("type") || !j["type"].is_string()) Fail(path + "/type", "a component needs its type name");
    std::string typeName = j["type"];
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) Fail(path + "/type", "unknown component type \"" + typeName + "\"");
    Component* c = type->add(*o);
    if (dynamic_cast<Transform*>(c)) Fail(path + "/type", "a transform goes in \"transform\"");
    if (j.contains("enabled")) {
      if (!j["enabled"].is_boolean()) Fail(path + "/enabled", "expected true or false");
      c->SetEnabled(j["enabled"].get<bool>());
    }
    _pending.push_back({c, type, &j, path});
  }

  std::string _file;
  Scene* _scene;
  bool _template;
  std::vector<SceneObject*> _built;
  std::vector<PendingFields> _pending;
};

}  // namespace

// Unborn objects get no hooks until Engine::Awaken; templates never do.
void Builder::MarkUnborn(SceneObject* o) { Engine::Current().MarkUnborn(o); }

json SceneReader::ParseFile(const std::filesystem::path& file, const std::string& displayName) {
  std::error_code ec;
  // The error_code overload reports a file system error as false instead of throwing, so such a
  // file also ends as "no such file". The display name is used because the path may be empty, as
  // SceneFile returns it for an unknown scene.
  if (file.empty() || !std::filesystem::is_regular_file(file, ec))
    throw SceneFileError(displayName, "", "no such file");
  std::string text = Resources::ReadFile(file);
  json doc;
  // An empty fault text means that parsing succeeded.
  std::string fault = ParseJsonText(text, doc);
  if (!fault.empty()) throw SceneFileError(file.string(), "", fault);
  return doc;
}

// "Level1" is looked up as scenes/Level1.json. A name that is empty or contains a slash or ".."
// gives an empty path, which ParseFile turns into an error.
std::filesystem::path SceneReader::SceneFile(const std::string& sceneName) {
  if (sceneName.empty() || sceneName.find("..") != std::string::npos || sceneName.find('/') != std::string::npos)
    return {};
  return Application::FindContent(std::filesystem::path("scenes") / (sceneName + ".json"));
}

std::vector<SceneObject*> SceneReader::BuildScene(const json& doc, const std::string& file, Scene* scene) {
  Builder builder(file, scene, false);
  std::vector<SceneObject*> roots;
  try {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      builder.Fail("", "a scene file holds {\"objects\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects") builder.Fail("/" + it.key(), "unknown member of a scene file");
    const json& objects = doc["objects"];
    // A root enters this list only when its whole tree is built; the builder's own list also
    // covers a tree that failed halfway.
    for (size_t i = 0; i < objects.size(); ++i)
      roots.push_back(builder.BuildObject(objects[i], "objects/" + std::to_string(i), nullptr));
    builder.ReadAllFields(roots);
  } catch (...) {
    builder.Abandon();
    throw;
  }
  return roots;
}

SceneObject* SceneReader::ReadTemplate(const std::filesystem::path& file, const std::string& resourcePath) {
  json doc = ParseFile(file, resourcePath);
  Builder builder(file.string(), nullptr, true);
  // Nothing is built yet, so this may throw outside the try block.
  if (!doc.is_object() || !doc.contains("object")) builder.Fail("", "a template file holds {\"object\": {...}}");
  SceneObject* root = nullptr;
  try {
    root = builder.BuildObject(doc["object"], "object", nullptr);
    builder.ReadAllFields({root});
  } catch (...) {
    builder.Abandon();
    throw;
  }
  return root;
}

}  // namespace engine
