#include "engine/core/Engine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineContext.h"
#include "engine/core/HookCall.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
// Set by the constructor and cleared as the destructor's last step, so hooks that run during
// teardown can still call Current().
Engine* g_current = nullptr;
// Waits are given in single precision and frame times summed in double: a deadline within a
// microsecond counts as reached, so 0.1f seconds end after five frames of 0.02.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine() {
  if (g_current) throw std::logic_error("Only one Engine may exist at a time");
  _context = std::make_unique<EngineContext>();
  _context->StartFrom(EngineContext::Current());
  g_current = this;
  _scenes = std::make_unique<SceneManager>(*this);
  _resources = std::make_unique<Resources>();
}

Engine::~Engine() {
  // Scene objects first (their OnDestroy may still read the clock or the scenes), then the rest.
  for (SceneObject* o : AllObjects(true))
    if (o->IsAlive() && !o->GetTransform().Parent()) DestroyObjectNow(o);
  for (auto& state : _routines)
    if (state->top) state->top.destroy();
  _routines.clear();
  _objects.clear();
  _templates.clear();
  _ownedSystems.clear();
  _resources.reset();
  _scenes.reset();
  g_current = nullptr;
  EngineContext::Current().ForgetRun();
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("No Engine exists");
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

void Engine::AddSystem(EngineSystem* system) { _systems.push_back(system); }

EngineSystem* Engine::AdoptSystem(std::unique_ptr<EngineSystem> system) {
  EngineSystem* raw = system.get();
  _systems.push_back(raw);
  _ownedSystems.push_back(std::move(system));
  return raw;
}
void Engine::RemoveSystem(EngineSystem* system) { std::erase(_systems, system); }

void Engine::RunFrame(double realDeltaSeconds) {
  ++_frame;
  _unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
  _deltaTime = static_cast<float>(realDeltaSeconds * _timeScale);
  _gameTime += realDeltaSeconds * _timeScale;
  _realTime += realDeltaSeconds;

  for (EngineSystem* s : std::vector<EngineSystem*>(_systems)) s->ReadInput();
  _scenes->Step();
  // What the scenes this step unloaded used alone goes before anything of the new ones is drawn,
  // so that two scenes' pictures never sit in memory together. Nothing of the game runs between
  // the step and here, so no caller can still hold what goes; the unloaded objects hold their
  // assets until they are compacted away.
  if (_resources->ReleaseDue()) {
    Compact();
    Resources::ReleaseUnused();
  }
  RunStarts();
  RunUpdates();
  ResumeRoutines(false);
  for (EngineSystem* s : std::vector<EngineSystem*>(_systems)) s->StepPhysics();
  for (EngineSystem* s : std::vector<EngineSystem*>(_systems)) s->Render();
  for (EngineSystem* s : std::vector<EngineSystem*>(_systems)) s->BeginGui();
  RunGui();
  for (EngineSystem* s : std::vector<EngineSystem*>(_systems)) s->EndGui();
  ResumeRoutines(true);
  RunDestroys();
  for (EngineSystem* s : std::vector<EngineSystem*>(_systems)) s->EndFrame();
  EraseFinishedRoutines();
  Compact();
  _resources->EndFrame();
}

double Engine::NextDueIn() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (!_pendingStarts.empty() || _scenes->Busy()) return 0;
  double due = kNever;  // game time from now
  for (const auto& s : _routines) {
    if (s->finished || s->stopRequested) continue;
    if (s->wait == WaitKind::Seconds) due = std::min(due, s->resumeAt - _gameTime);
    else if (s->wait != WaitKind::None) return 0;
  }
  for (const PendingDestroy& p : _pendingDestroys) {
    if (!*p.token) continue;
    if (p.at == 0) return 0;
    due = std::min(due, p.at - _gameTime);
  }
  for (const auto& object : _objects) {
    if (!object->IsAlive() || !object->ActiveInHierarchy()) continue;
    for (const auto& c : object->_components)
      if (c->IsAlive() && c->IsActiveAndEnabled()) due = std::min(due, c->NextDueIn());
  }
  if (due == kNever || _timeScale <= 0) return kNever;
  return std::max(0.0, due) / _timeScale;
}

void Engine::Shutdown() {
  for (SceneObject* o : AllObjects(true))
    for (size_t i = 0; i < o->_components.size(); ++i) {
      Component* c = o->_components[i].get();
      if (c->IsAlive() && c->_created) CallHook(c, "OnQuit", [c] { c->OnQuit(); });
    }
  for (SceneObject* o : AllObjects(true))
    if (o->IsAlive() && !o->GetTransform().Parent()) DestroyObjectNow(o);
  EraseFinishedRoutines();
  Compact();
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject* Engine::CreateObject(std::string name, Scene* scene) {
  // A scene being unloaded takes no new objects (a teardown hook that makes one, a sound for
  // instance, would see it freed with the scene): they go to the active scene instead.
  if (!scene || !scene->IsLoaded()) scene = _scenes->GetActiveScene();
  if (!scene || !scene->IsLoaded()) scene = _scenes->CreateScene("Untitled");
  auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene));
  SceneObject* raw = object.get();
  NoteStructureChanged();
  raw->_index = _objects.size();
  _objects.push_back(std::move(object));
  scene->_roots.push_back(raw->_transform);
  return raw;
}

SceneObject* Engine::CreateTemplateObject(std::string name) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), nullptr));
  object->_isTemplate = true;
  SceneObject* raw = object.get();
  _templates.push_back(std::move(object));
  return raw;
}

void Engine::DestroyTemplate(SceneObject* root) {
  if (!root->_isTemplate) throw std::logic_error("DestroyTemplate: \"" + root->Name() + "\" is no template");
  std::vector<SceneObject*> tree;
  CollectSubtree(root, tree);
  for (SceneObject* o : tree) {
    for (auto& c : o->_components) c->MarkDestroyed();
    o->MarkDestroyed();
  }
  std::erase_if(_templates, [](const std::unique_ptr<SceneObject>& o) { return !o->IsAlive(); });
}

std::vector<SceneObject*> Engine::AllObjects(bool includeInactive) const {
  std::vector<SceneObject*> out;
  out.reserve(_objects.size());
  for (const auto& o : _objects)
    if (o && o->IsAlive() && !o->_unborn && (includeInactive || o->ActiveInHierarchy())) out.push_back(o.get());
  return out;
}

void Engine::MoveToScene(SceneObject* root, Scene* scene) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(root, subtree);
  for (SceneObject* o : subtree) o->_scene = scene;
}

void Engine::CollectSubtree(SceneObject* object, std::vector<SceneObject*>& out) {
  out.push_back(object);
  for (Transform* child : object->_transform->_children) CollectSubtree(&child->Owner(), out);
}

void Engine::QueueStart(Component* component) {
  _pendingStarts.push_back(component);
  _pendingStartTokens.push_back(component->LifeToken());
}

void Engine::BringToLife(Component* c) {
  if (!c->IsAlive() || c->_destroying) return;
  if (!c->_created) {
    c->_created = true;
    CallHook(c, "OnCreate", [c] { c->OnCreate(); });
  }
  if (c->IsAlive() && c->_enabled && !c->_live && c->_owner->ActiveInHierarchy()) {
    c->_live = true;
    NoteStructureChanged();
    CallHook(c, "OnEnable", [c] { c->OnEnable(); });
    if (!c->_started) QueueStart(c);
  }
}

void Engine::HierarchyActiveChanged(SceneObject* object, bool active) {
  if (!object->IsAlive() || object->_destroying) return;
  NoteStructureChanged();
  // Handles: a hook may destroy anything below.
  std::vector<Ref<Component>> components(object->_components.size());
  for (size_t i = 0; i < object->_components.size(); ++i) components[i] = object->_components[i].get();
  for (auto& c : components) {
    if (!c || !object->IsAlive()) continue;
    if (active) {
      if (object->ActiveInHierarchy()) BringToLife(c.Get());
    } else {
      StopAllRoutines(c.Get());
      if (c->_live) {
        c->_live = false;
        CallHook(c.Get(), "OnDisable", [&c] { c->OnDisable(); });
      }
    }
  }
  std::vector<Ref<SceneObject>> children;
  for (Transform* t : object->_transform->_children) children.emplace_back(&t->Owner());
  for (auto& child : children)
    if (child && child->_activeSelf) HierarchyActiveChanged(child.Get(), active);
}

void Engine::Awaken(const std::vector<SceneObject*>& roots) {
  std::vector<SceneObject*> subtree;
  for (SceneObject* root : roots)
    if (root->IsAlive()) CollectSubtree(root, subtree);
  for (SceneObject* o : subtree) o->_unborn = false;
  NoteStructureChanged();
  std::vector<Ref<SceneObject>> handles(subtree.begin(), subtree.end());
  for (auto& o : handles) {
    if (!o || !o->ActiveInHierarchy()) continue;
    std::vector<Ref<Component>> components(o->_components.size());
    for (size_t i = 0; i < o->_components.size(); ++i) components[i] = o->_components[i].get();
    for (auto& c : components)
      if (c && o->ActiveInHierarchy()) BringToLife(c.Get());
  }
}

void Engine::MarkUnborn(SceneObject* object) {
  object->_unborn = true;
  NoteStructureChanged();
}

SceneObject* Engine::Clone(const SceneObject& original, Transform* parent, bool worldPositionStays) {
  CloneContext ctx;
  std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
  Scene* scene = parent ? parent->Owner().GetScene() : _scenes->GetActiveScene();

  // Copies the tree without hooks, then the fields (references into the tree go to the copies).
  auto copyTree = [&](auto& self, const SceneObject& from, Transform* newParent) -> SceneObject* {
    SceneObject* to = CreateObject(from.Name(), scene);
    to->_unborn = true;
    to->_activeSelf = from._activeSelf;
    to->RefreshActiveInHierarchy();
    to->_layer = from._layer;
    if (typeid(*from._transform) != typeid(Transform)) {
      // A specialised transform (a rect transform) is copied as its own type.
      const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*from._transform)));
      if (!type) throw std::logic_error("Cannot clone \"" + from.Name() + "\": its transform type is not registered");
      type->add(*to);
    }
    ctx.copies[&from] = to;
    ctx.copies[from._transform] = to->_transform;
    if (newParent) to->_transform->SetParent(newParent, false);
    pairs.emplace_back(&from, to);
    for (size_t i = 1; i < from._components.size(); ++i) {
      const Component* c = from._components[i].get();
      if (!c->IsAlive()) continue;
      const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*c)));
      if (!type) throw std::logic_error("Cannot clone \"" + from.Name() + "\": a component type is not registered");
      Component* copy = type->add(*to);
      copy->_enabled = c->_enabled;
      ctx.copies[c] = copy;
    }
    for (Transform* child : from._transform->_children)
      if (child->Owner().IsAlive()) self(self, child->Owner(), to->_transform);
    return to;
  };
  SceneObject* root = copyTree(copyTree, original, nullptr);

  for (auto& [from, to] : pairs) {
    to->_transform->CopyLocalFrom(*from->_transform);
    size_t j = 1;
    for (size_t i = 1; i < from->_components.size(); ++i) {
      const Component* c = from->_components[i].get();
      if (!c->IsAlive()) continue;
      Component* copy = to->_components[j++].get();
      if (const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*c))))
        for (const FieldInfo& f : type->fields) f.copy(*c, *copy, ctx);
      copy->CopyRuntimeStateFrom(*c, ctx);
    }
  }
  if (parent) root->_transform->SetParent(parent, worldPositionStays);
  Awaken(root);
  return root;
}

void Engine::Destroy(Object* object, float delaySeconds) {
  if (!object || !object->IsAlive()) return;
  if (auto* o = dynamic_cast<SceneObject*>(object); o && o->_isTemplate) {
    Log::Warning("Templates are not destroyed: \"" + o->Name() + "\"");
    return;
  }
  double at = delaySeconds > 0 ? _gameTime + delaySeconds : 0;
  _pendingDestroys.push_back({object, object->LifeToken(), at});
}

void Engine::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* o = dynamic_cast<SceneObject*>(object)) {
    if (o->_isTemplate) {
      Log::Warning("Templates are not destroyed: \"" + o->Name() + "\"");
      return;
    }
    DestroyObjectNow(o);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(c);
  }
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->_destroying) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("A transform cannot be destroyed; destroy its scene object instead");
    return;
  }
  c->_destroying = true;
  NoteStructureChanged();
  StopAllRoutines(c);
  if (c->_live) {
    c->_live = false;
    CallHook(c, "OnDisable", [c] { c->OnDisable(); });
  }
  if (c->_created) CallHook(c, "OnDestroy", [c] { c->OnDestroy(); });
  StopAllRoutines(c);
  c->MarkDestroyed();
  _compactDue = true;
}

void Engine::CollectDoomed(SceneObject* object, std::vector<SceneObject*>& out) {
  if (object->_destroying) return;
  object->_destroying = true;
  out.push_back(object);
  for (Transform* child : object->_transform->_children) CollectDoomed(&child->Owner(), out);
}

void Engine::RunTeardownHooks(const std::vector<SceneObject*>& objects) {
  // Indices, not iterators: a hook may add components to an object being torn down.
  for (SceneObject* o : objects)
    for (size_t i = 0; i < o->_components.size(); ++i) {
      Component* c = o->_components[i].get();
      StopAllRoutines(c);
      if (c->IsAlive() && c->_live) {
        c->_live = false;
        CallHook(c, "OnDisable", [c] { c->OnDisable(); });
      }
    }
  for (SceneObject* o : objects)
    for (size_t i = 0; i < o->_components.size(); ++i) {
      Component* c = o->_components[i].get();
      if (c->IsAlive() && c->_live) {  // added by an OnDestroy of this round
        c->_live = false;
        CallHook(c, "OnDisable", [c] { c->OnDisable(); });
      }
      if (c->IsAlive() && c->_created && !c->_destroying) {
        c->_destroying = true;
        CallHook(c, "OnDestroy", [c] { c->OnDestroy(); });
      }
      StopAllRoutines(c);
    }
}

void Engine::DestroyObjectNow(SceneObject* object) {
  if (object->_destroying) return;
  NoteStructureChanged();
  // The hooks may hang new children on the dying tree or move objects out of it. Whatever hangs
  // below a dying object when a round of hooks ends is torn down in the next round, and every
  // dying object leaves the list of a parent that lives on, so no survivor points at one that
  // is gone. A tree that keeps growing from its own hooks stops being asked after some rounds.
  constexpr int kHookRounds = 16;
  std::vector<SceneObject*> doomed;
  std::vector<SceneObject*> round;
  CollectDoomed(object, round);
  for (int pass = 0; !round.empty(); ++pass) {
    if (pass < kHookRounds && _teardownQuietDepth == 0) {
      RunTeardownHooks(round);
    } else {
      if (pass == kHookRounds)
        Log::Error("Teardown hooks of \"" + object->Name() + "\" keep adding children; the rest goes without hooks");
      for (SceneObject* o : round)
        for (auto& c : o->_components) {
          StopAllRoutines(c.get());
          c->_live = false;
        }
    }
    doomed.insert(doomed.end(), round.begin(), round.end());
    round.clear();
    for (SceneObject* o : doomed)
      for (Transform* child : o->_transform->_children) CollectDoomed(&child->Owner(), round);
  }
  for (SceneObject* o : doomed) {
    Transform* parent = o->_transform->_parent;
    if (parent && parent->Owner()._destroying) continue;  // goes with its parent
    o->_transform->DetachFromParentList();
    o->_transform->_parent = nullptr;
  }
  for (SceneObject* o : doomed) {
    for (auto& c : o->_components) c->MarkDestroyed();
    o->MarkDestroyed();
  }
  _compactDue = true;
  NoteStructureChanged();  // the teardown hooks may have changed more
}

void Engine::RunDestroys() {
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  for (auto& p : _pendingDestroys) {
    if (!*p.token) continue;
    if (p.at == 0 || _gameTime + kTimeEpsilon >= p.at) due.push_back(p);
    else later.push_back(p);
  }
  _pendingDestroys = std::move(later);
  for (auto& p : due)
    if (*p.token) DestroyImmediate(p.object);
}

void Engine::Compact() {
  // Most frames destroy nothing: the scan over every object and component is skipped then.
  if (!_compactDue) return;
  _compactDue = false;
  bool any = false;
  for (auto& o : _objects) {
    if (!o->IsAlive()) {
      any = true;
      continue;
    }
    if (std::erase_if(o->_components, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); }) > 0)
      NoteStructureChanged();
  }
  if (any) {
    NoteStructureChanged();
    std::erase_if(_objects, [](const std::unique_ptr<SceneObject>& o) { return !o->IsAlive(); });
    for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_index = i;
  }
}

// ---------------------------------------------------------------------------------------------
// Frame passes

void Engine::RunStarts() {
  // Starts may enable more components; those start in this pass too.
  for (size_t i = 0; i < _pendingStarts.size(); ++i) {
    if (!*_pendingStartTokens[i]) continue;
    Component* c = _pendingStarts[i];
    if (c->_live && !c->_started) {
      c->_started = true;
      CallHook(c, "OnStart", [c] { c->OnStart(); });
    }
  }
  _pendingStarts.clear();
  _pendingStartTokens.clear();
}

const std::vector<SceneObject*>& Engine::ObjectsFor(PassObjects& pass, bool Component::*emptyHook) {
  if (pass.listed && pass.listedAt == _structureVersion && pass.objectCount == _objects.size()) return pass.objects;
  pass.objects.clear();
  for (const auto& o : _objects) {
    if (!o->IsAlive() || !o->ActiveInHierarchy()) continue;
    for (const auto& c : o->_components)
      if (!((*c).*emptyHook)) {
        pass.objects.push_back(o.get());
        break;
      }
  }
  pass.listedAt = _structureVersion;
  pass.objectCount = _objects.size();
  pass.listed = true;
  return pass.objects;
}

void Engine::RunUpdates() {
  // Objects made during the pass wait for the next frame; what a hook destroys stays in memory,
  // dead, until the frame ends.
  const std::vector<SceneObject*>& objects = ObjectsFor(_updateObjects, &Component::_emptyUpdate);
  for (size_t i = 0; i < objects.size(); ++i) {
    SceneObject* o = objects[i];
    if (!o->IsAlive() || o->_unborn || !o->ActiveInHierarchy()) continue;
    for (size_t k = 0; k < o->_components.size() && o->IsAlive(); ++k) {
      Component* c = o->_components[k].get();
      if (c->IsAlive() && c->_live && c->_started && !c->_emptyUpdate) CallHook(c, "OnUpdate", [c] { c->OnUpdate(); });
    }
  }
}

void Engine::RunGui() {
  bool drawingAnnounced = false;
  const std::vector<SceneObject*>& objects = ObjectsFor(_guiObjects, &Component::_emptyGui);
  for (size_t i = 0; i < objects.size(); ++i) {
    SceneObject* o = objects[i];
    if (!o->IsAlive() || o->_unborn || !o->ActiveInHierarchy()) continue;
    for (size_t k = 0; k < o->_components.size() && o->IsAlive(); ++k) {
      Component* c = o->_components[k].get();
      if (!c->IsAlive() || !c->_live || !c->_started || c->_emptyGui) continue;
      // Not yet known to have the empty default, and may draw: the GUI frame opens first.
      if (!drawingAnnounced && c->GuiDraws()) {
        drawingAnnounced = true;
        for (EngineSystem* s : std::vector<EngineSystem*>(_systems)) s->GuiDrawingDue();
      }
      CallHook(c, "OnGui", [c] { c->OnGui(); });
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineId Engine::StartRoutine(Component* owner, std::string name, Routine routine) {
  if (!routine.Valid()) return {};
  if (!owner->IsAlive() || !owner->_owner->ActiveInHierarchy() || owner->_destroying) {
    Log::Error("Routine \"" + name + "\" couldn't be started because the scene object \"" +
               owner->_owner->Name() + "\" is inactive");
    return {};
  }
  auto state = std::make_unique<RoutineState>();
  RoutineState* raw = state.get();
  raw->top = routine.Release();
  raw->top.promise().root = raw;
  raw->current = raw->top;
  raw->owner = owner;
  raw->name = std::move(name);
  raw->id = _nextRoutineId++;
  _routines.push_back(std::move(state));
  ResumeState(*raw);
  return RoutineId{raw->id};
}

void Engine::ResumeState(RoutineState& state) {
  state.running = true;
  // Cleared before resuming, so that a wait set by the body during this run is not overwritten.
  state.wait = WaitKind::None;
  state.current.resume();
  state.running = false;
  // A stop requested while the body ran takes effect here, because a coroutine may be destroyed
  // only while it is suspended.
  if (state.stopRequested) state.finished = true;
  if (state.finished && state.top) {
    state.top.destroy();
    state.top = {};
  }
}

static void StopState(RoutineState& state) {
  if (state.finished) return;
  state.stopRequested = true;
  if (state.running) return;  // it ends when it next suspends
  state.finished = true;
  if (state.top) {
    state.top.destroy();
    state.top = {};
  }
}

void Engine::StopRoutine(Component* owner, const std::string& name) {
  for (size_t i = 0; i < _routines.size(); ++i)
    if (_routines[i]->owner == owner && _routines[i]->name == name) StopState(*_routines[i]);
}

void Engine::StopRoutine(Component* owner, RoutineId id) {
  for (size_t i = 0; i < _routines.size(); ++i)
    if (_routines[i]->owner == owner && _routines[i]->id == id.value) StopState(*_routines[i]);
}

void Engine::StopAllRoutines(Component* owner) {
  for (size_t i = 0; i < _routines.size(); ++i)
    if (_routines[i]->owner == owner) StopState(*_routines[i]);
}

void Engine::ResumeRoutines(bool endOfFrame) {
  _inEndOfFramePass = endOfFrame;
  size_t count = _routines.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& s = *_routines[i];
    if (s.finished || s.stopRequested || s.running) continue;
    bool ready = false;
    bool earlierFrame = s.waitFrame < _frame;
    switch (s.wait) {
      case WaitKind::NextFrame: ready = !endOfFrame && earlierFrame; break;
      case WaitKind::Seconds: ready = !endOfFrame && earlierFrame && _gameTime + kTimeEpsilon >= s.resumeAt; break;
      case WaitKind::Until: ready = !endOfFrame && earlierFrame && s.until && CheckWaitCondition(s); break;
      case WaitKind::EndOfFrame: ready = endOfFrame && (earlierFrame || !s.waitInEndPass); break;
      case WaitKind::None: break;
    }
    if (ready && !s.finished && !s.stopRequested) ResumeState(s);
  }
  _inEndOfFramePass = false;
}

bool Engine::CheckWaitCondition(RoutineState& state) {
  // A condition that throws (a stale handle, say) ends its routine, as an exception in the
  // routine's own body does, and is reported like a hook.
  try {
    return state.until();
  } catch (...) {
    HookExceptions::Report(state.owner, "wait condition of routine \"" + state.name + "\"", std::current_exception());
  }
  // The routine is suspended while its condition is checked, so this destroys its coroutine at
  // once; returning false keeps ResumeRoutines from resuming it.
  StopState(state);
  return false;
}

void Engine::EraseFinishedRoutines() {
  std::erase_if(_routines, [](const std::unique_ptr<RoutineState>& s) { return s->finished && !s->running; });
}

// ---------------------------------------------------------------------------------------------

void Destroy(Object* object, float delaySeconds) { Engine::Current().Destroy(object, delaySeconds); }
// Like Destroy above, it goes through Current() and so throws when no engine exists.
void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }

}  // namespace engine
