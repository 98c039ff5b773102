/*
 * Manages an object's components, active state, lookup by name and messages. The transform is made
 * with the object and stays at components_[0]. SetActive changes the object's own flag,
 * RefreshActiveInHierarchy spreads the effect down the tree, and only then is the engine told of
 * the change. Templates and unborn objects get the same data changes in SetActive and Attach, but
 * without the step that notifies the engine or brings a component to life.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene) : Object(std::move(name)), scene_(scene) {
  auto transform = std::make_unique<Transform>();
  transform->owner_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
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

bool SceneObject::ActiveInHierarchy() const { return activeInHierarchy_ && !isTemplate_ && IsAlive(); }

void SceneObject::RefreshActiveInHierarchy() {
  // Without recursion: a hierarchy built in code may be deeper than the stack.
  std::vector<SceneObject*> pending{this};
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    const Transform* parent = o->transform_->Parent();
    // The parent's flag is already up to date, since children are queued only after their parent
    // changes. With the parent off, a child whose activeSelf_ is true still gives false.
    const bool now = o->activeSelf_ && (!parent || parent->Owner().activeInHierarchy_);
    if (now == o->activeInHierarchy_) continue;  // then everything below is right as well
    o->activeInHierarchy_ = now;
    for (Transform* child : o->transform_->Children()) pending.push_back(&child->Owner());
  }
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  if (Engine::Exists()) Engine::Current().NoteStructureChanged();
  bool parentActive = !transform_->Parent() || transform_->Parent()->Owner().ActiveInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  // Under an inactive parent the effective state stays false either way, so there is no change to
  // announce.
  if (isTemplate_ || unborn_ || !parentActive || destroying_) return;
  Engine::Current().HierarchyActiveChanged(this, active);
}

void SceneObject::MarkPersistent() {
  if (isTemplate_ || !IsAlive()) return;
  Transform& root = *transform_->Root();
  Scene* persistent = Engine::Current().Scenes().PersistentScene();
  SceneObject& rootObject = root.Owner();
  // A repeated call leaves here, so the root keeps its position among its siblings.
  if (rootObject.scene_ == persistent) return;
  if (&root != transform_) Log::Warning("MarkPersistent on a child keeps its root \"" + rootObject.Name() + "\" too");
  if (rootObject.scene_) std::erase(rootObject.scene_->roots_, &root);
  persistent->roots_.push_back(&root);
  Engine::Current().MoveToScene(&rootObject, persistent);
}

Component* SceneObject::AddComponent(std::string_view typeName) {
  const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
  return type ? type->add(*this) : nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  if (Engine::Exists()) Engine::Current().NoteStructureChanged();
  if (auto* newTransform = dynamic_cast<Transform*>(c)) {
    // A specialised transform (a rect transform) takes the place of the plain one.
    Transform* old = transform_;
    newTransform->CopyLocalFrom(*old);
    newTransform->parent_ = old->parent_;
    newTransform->children_ = std::move(old->children_);
    // Children and the sibling list must point to the new transform before components_[0] is
    // overwritten, which destroys the old one.
    for (Transform* child : newTransform->children_) child->parent_ = newTransform;
    // With neither parent nor scene there is no list to update; the children list stands in, and
    // as it does not contain the old transform, the replace changes nothing.
    auto& siblings = old->parent_ ? old->parent_->children_ : (scene_ ? scene_->roots_ : newTransform->children_);
    std::replace(siblings.begin(), siblings.end(), old, newTransform);
    transform_ = newTransform;
    components_[0] = std::move(component);
    return;
  }
  components_.push_back(std::move(component));
  if (!isTemplate_ && !unborn_ && ActiveInHierarchy()) Engine::Current().BringToLife(c);
}

void SceneObject::SendMessage(std::string_view message, const std::any& argument) {
  // Handlers may add or destroy components; walk handles taken before the first call.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : components_)
    if (c->IsAlive())
      for (const auto& [name, handler] : c->messageHandlers_)
        if (name == message) {
          // One entry per component is enough, even with several handlers for the message, because
          // the second loop calls each match.
          receivers.emplace_back(c.get());
          break;
        }
  for (const Ref<Component>& r : receivers) {
    if (!r) continue;
    // Copy the handlers: one may register more while it runs.
    auto handlers = r->messageHandlers_;
    // The handle is tested again before each call, since an earlier handler may have destroyed the
    // component.
    for (const auto& entry : handlers)
      if (entry.first == message && r) CallHook(r.Get(), message, [&] { entry.second(argument); });
  }
}

// Leaves out roots that are no longer alive but still listed, so the result can be shorter than
// RootCount().
std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_)
    if (t->Owner().IsAlive()) out.push_back(&t->Owner());
  return out;
}

}  // namespace engine
