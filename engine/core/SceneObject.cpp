#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene) : Object(std::move(name)), _scene(scene) {
  auto transform = std::make_unique<Transform>();
  transform->_owner = this;
  _transform = transform.get();
  _components.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name) {
  Engine& engine = Engine::Current();
  return engine.CreateObject(std::move(name), engine.Scenes().GetActiveScene());
}

static SceneObject* FindByPath(std::string_view path) {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // For "A/B/C" this looks for a root named A, then for B/C below it. A root without an active
  // match does not end the search, as another root may share its name.
  for (SceneObject* o : Engine::Current().AllObjects(false)) {
    if (o->GetTransform().Parent() || o->Name() != first) continue;
    if (slash == std::string_view::npos) return o;
    Transform* t = o->GetTransform().Find(path.substr(slash + 1));
    if (t && t->Owner().ActiveInHierarchy()) return &t->Owner();
  }
  return nullptr;
}

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
  if (nameOrPath.find('/') != std::string_view::npos) return FindByPath(nameOrPath);
  for (SceneObject* o : Engine::Current().AllObjects(false))
    if (o->Name() == nameOrPath) return o;
  return nullptr;
}

bool SceneObject::ActiveInHierarchy() const { return _activeInHierarchy && !_isTemplate && IsAlive(); }

void SceneObject::RefreshActiveInHierarchy() {
  // Without recursion: a hierarchy built in code may be deeper than the stack.
  std::vector<SceneObject*> pending{this};
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    const Transform* parent = o->_transform->Parent();
    const bool now = o->_activeSelf && (!parent || parent->Owner()._activeInHierarchy);
    if (now == o->_activeInHierarchy) continue;  // then everything below is right as well
    o->_activeInHierarchy = now;
    for (Transform* child : o->_transform->Children()) pending.push_back(&child->Owner());
  }
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  if (Engine::Exists()) Engine::Current().NoteStructureChanged();
  bool parentActive = !_transform->Parent() || _transform->Parent()->Owner().ActiveInHierarchy();
  _activeSelf = active;
  RefreshActiveInHierarchy();
  if (_isTemplate || _unborn || !parentActive || _destroying) return;
  Engine::Current().HierarchyActiveChanged(this, active);
}

void SceneObject::MarkPersistent() {
  if (_isTemplate || !IsAlive()) return;
  Transform& root = *_transform->Root();
  Scene* persistent = Engine::Current().Scenes().PersistentScene();
  SceneObject& rootObject = root.Owner();
  if (rootObject._scene == persistent) return;
  if (&root != _transform) Log::Warning("MarkPersistent on a child keeps its root \"" + rootObject.Name() + "\" too");
  if (rootObject._scene) std::erase(rootObject._scene->_roots, &root);
  persistent->_roots.push_back(&root);
  Engine::Current().MoveToScene(&rootObject, persistent);
}

Component* SceneObject::AddComponent(std::string_view typeName) {
  const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
  return type ? type->add(*this) : nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->_owner = this;
  if (Engine::Exists()) Engine::Current().NoteStructureChanged();
  if (auto* newTransform = dynamic_cast<Transform*>(c)) {
    // A specialised transform (a rect transform) takes the place of the plain one.
    Transform* old = _transform;
    newTransform->CopyLocalFrom(*old);
    newTransform->_parent = old->_parent;
    newTransform->_children = std::move(old->_children);
    for (Transform* child : newTransform->_children) child->_parent = newTransform;
    auto& siblings = old->_parent ? old->_parent->_children : (_scene ? _scene->_roots : newTransform->_children);
    std::replace(siblings.begin(), siblings.end(), old, newTransform);
    _transform = newTransform;
    _components[0] = std::move(component);
    return;
  }
  _components.push_back(std::move(component));
  if (!_isTemplate && !_unborn && ActiveInHierarchy()) Engine::Current().BringToLife(c);
}

void SceneObject::SendMessage(std::string_view message, const std::any& argument) {
  // Handlers may add or destroy components; walk handles taken before the first call.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : _components)
    if (c->IsAlive())
      for (const auto& [name, handler] : c->_messageHandlers)
        if (name == message) {
          receivers.emplace_back(c.get());
          break;
        }
  for (const Ref<Component>& r : receivers) {
    if (!r) continue;
    // Copy the handlers: one may register more while it runs.
    auto handlers = r->_messageHandlers;
    for (const auto& entry : handlers)
      if (entry.first == message && r) CallHook(r.Get(), message, [&] { entry.second(argument); });
  }
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(_roots.size());
  for (Transform* t : _roots)
    if (t->Owner().IsAlive()) out.push_back(&t->Owner());
  return out;
}

}  // namespace engine
