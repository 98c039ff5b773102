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
Engine* g_current = nullptr;
// Waits are given in single precision and frame times summed in double: a deadline within a
// microsecond counts as reached, so 0.1f seconds end after five frames of 0.02.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine() {
  if (g_current) throw std::logic_error("Only one Engine may exist at a time");
  context_ = std::make_unique<EngineContext>();
  context_->StartFrom(EngineContext::Current());
  g_current = this;
  scenes_ = std::make_unique<SceneManager>(*this);
  resources_ = std::make_unique<Resources>();
}

Engine::~Engine() {
  // Scene objects first (their OnDestroy may still read the clock or the scenes), then the rest.
  for (SceneObject* o : AllObjects(true))
    if (o->IsAlive() && !o->GetTransform().Parent()) DestroyObjectNow(o);
  for (auto& state : routines_)
    if (state->top) state->top.destroy();
  routines_.clear();
  objects_.clear();
  templates_.clear();
  ownedSystems_.clear();
  resources_.reset();
  scenes_.reset();
  g_current = nullptr;
  EngineContext::Current().ForgetRun();
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("No Engine exists");
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }

EngineSystem* Engine::AdoptSystem(std::unique_ptr<EngineSystem> system) {
  EngineSystem* raw = system.get();
  systems_.push_back(raw);
  ownedSystems_.push_back(std::move(system));
  return raw;
}
void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::RunFrame(double realDeltaSeconds) {
  ++frame_;
  unscaledDeltaTime_ = static_cast<float>(realDeltaSeconds);
  deltaTime_ = static_cast<float>(realDeltaSeconds * timeScale_);
  gameTime_ += realDeltaSeconds * timeScale_;
  realTime_ += realDeltaSeconds;

  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->ReadInput();
  scenes_->Step();
  // What the scenes this step unloaded used alone goes before anything of the new ones is drawn,
  // so that two scenes' pictures never sit in memory together. Nothing of the game runs between
  // the step and here, so no caller can still hold what goes; the unloaded objects hold their
  // assets until they are compacted away.
  if (resources_->ReleaseDue()) {
    Compact();
    Resources::ReleaseUnused();
  }
  RunStarts();
  RunUpdates();
  ResumeRoutines(false);
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->StepPhysics();
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->Render();
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->BeginGui();
  RunGui();
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->EndGui();
  ResumeRoutines(true);
  RunDestroys();
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->EndFrame();
  EraseFinishedRoutines();
  Compact();
  resources_->EndFrame();
}

double Engine::NextDueIn() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (!pendingStarts_.empty() || scenes_->Busy()) return 0;
  double due = kNever;  // game time from now
  for (const auto& s : routines_) {
    if (s->finished || s->stopRequested) continue;
    if (s->wait == WaitKind::Seconds) due = std::min(due, s->resumeAt - gameTime_);
    else if (s->wait != WaitKind::None) return 0;
  }
  for (const PendingDestroy& p : pendingDestroys_) {
    if (!*p.token) continue;
    if (p.at == 0) return 0;
    due = std::min(due, p.at - gameTime_);
  }
  for (const auto& object : objects_) {
    if (!object->IsAlive() || !object->ActiveInHierarchy()) continue;
    for (const auto& c : object->components_)
      if (c->IsAlive() && c->IsActiveAndEnabled()) due = std::min(due, c->NextDueIn());
  }
  if (due == kNever || timeScale_ <= 0) return kNever;
  return std::max(0.0, due) / timeScale_;
}

void Engine::Shutdown() {
  for (SceneObject* o : AllObjects(true))
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->IsAlive() && c->created_) CallHook(c, "OnQuit", [c] { c->OnQuit(); });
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
  if (!scene || !scene->IsLoaded()) scene = scenes_->GetActiveScene();
  if (!scene || !scene->IsLoaded()) scene = scenes_->CreateScene("Untitled");
  auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene));
  SceneObject* raw = object.get();
  NoteStructureChanged();
  raw->index_ = objects_.size();
  objects_.push_back(std::move(object));
  scene->roots_.push_back(raw->transform_);
  return raw;
}

SceneObject* Engine::CreateTemplateObject(std::string name) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), nullptr));
  object->isTemplate_ = true;
  SceneObject* raw = object.get();
  templates_.push_back(std::move(object));
  return raw;
}

void Engine::DestroyTemplate(SceneObject* root) {
  if (!root->isTemplate_) throw std::logic_error("DestroyTemplate: \"" + root->Name() + "\" is no template");
  std::vector<SceneObject*> tree;
  CollectSubtree(root, tree);
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) c->MarkDestroyed();
    o->MarkDestroyed();
  }
  std::erase_if(templates_, [](const std::unique_ptr<SceneObject>& o) { return !o->IsAlive(); });
}

std::vector<SceneObject*> Engine::AllObjects(bool includeInactive) const {
  std::vector<SceneObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (o && o->IsAlive() && !o->unborn_ && (includeInactive || o->ActiveInHierarchy())) out.push_back(o.get());
  return out;
}

void Engine::MoveToScene(SceneObject* root, Scene* scene) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(root, subtree);
  for (SceneObject* o : subtree) o->scene_ = scene;
}

void Engine::CollectSubtree(SceneObject* object, std::vector<SceneObject*>& out) {
  out.push_back(object);
  for (Transform* child : object->transform_->children_) CollectSubtree(&child->Owner(), out);
}

void Engine::QueueStart(Component* component) {
  pendingStarts_.push_back(component);
  pendingStartTokens_.push_back(component->LifeToken());
}

void Engine::BringToLife(Component* c) {
  if (!c->IsAlive() || c->destroying_) return;
  if (!c->created_) {
    c->created_ = true;
    CallHook(c, "OnCreate", [c] { c->OnCreate(); });
  }
  if (c->IsAlive() && c->enabled_ && !c->live_ && c->owner_->ActiveInHierarchy()) {
    c->live_ = true;
    NoteStructureChanged();
    CallHook(c, "OnEnable", [c] { c->OnEnable(); });
    if (!c->started_) QueueStart(c);
  }
}

void Engine::HierarchyActiveChanged(SceneObject* object, bool active) {
  if (!object->IsAlive() || object->destroying_) return;
  NoteStructureChanged();
  // Handles: a hook may destroy anything below.
  std::vector<Ref<Component>> components(object->components_.size());
  for (size_t i = 0; i < object->components_.size(); ++i) components[i] = object->components_[i].get();
  for (auto& c : components) {
    if (!c || !object->IsAlive()) continue;
    if (active) {
      if (object->ActiveInHierarchy()) BringToLife(c.Get());
    } else {
      StopAllRoutines(c.Get());
      if (c->live_) {
        c->live_ = false;
        CallHook(c.Get(), "OnDisable", [&c] { c->OnDisable(); });
      }
    }
  }
  std::vector<Ref<SceneObject>> children;
  for (Transform* t : object->transform_->children_) children.emplace_back(&t->Owner());
  for (auto& child : children)
    if (child && child->activeSelf_) HierarchyActiveChanged(child.Get(), active);
}

void Engine::Awaken(const std::vector<SceneObject*>& roots) {
  std::vector<SceneObject*> subtree;
  for (SceneObject* root : roots)
    if (root->IsAlive()) CollectSubtree(root, subtree);
  for (SceneObject* o : subtree) o->unborn_ = false;
  NoteStructureChanged();
  std::vector<Ref<SceneObject>> handles(subtree.begin(), subtree.end());
  for (auto& o : handles) {
    if (!o || !o->ActiveInHierarchy()) continue;
    std::vector<Ref<Component>> components(o->components_.size());
    for (size_t i = 0; i < o->components_.size(); ++i) components[i] = o->components_[i].get();
    for (auto& c : components)
      if (c && o->ActiveInHierarchy()) BringToLife(c.Get());
  }
}

void Engine::MarkUnborn(SceneObject* object) {
  object->unborn_ = true;
  NoteStructureChanged();
}

SceneObject* Engine::Clone(const SceneObject& original, Transform* parent, bool worldPositionStays) {
  CloneContext ctx;
  std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
  Scene* scene = parent ? parent->Owner().GetScene() : scenes_->GetActiveScene();

  // Copies the tree without hooks, then the fields (references into the tree go to the copies).
  auto copyTree = [&](auto& self, const SceneObject& from, Transform* newParent) -> SceneObject* {
    SceneObject* to = CreateObject(from.Name(), scene);
    to->unborn_ = true;
    to->activeSelf_ = from.activeSelf_;
    to->RefreshActiveInHierarchy();
    to->layer_ = from.layer_;
    if (typeid(*from.transform_) != typeid(Transform)) {
      // A specialised transform (a rect transform) is copied as its own type.
      const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*from.transform_)));
      if (!type) throw std::logic_error("Cannot clone \"" + from.Name() + "\": its transform type is not registered");
      type->add(*to);
    }
    ctx.copies[&from] = to;
    ctx.copies[from.transform_] = to->transform_;
    if (newParent) to->transform_->SetParent(newParent, false);
    pairs.emplace_back(&from, to);
    for (size_t i = 1; i < from.components_.size(); ++i) {
      const Component* c = from.components_[i].get();
      if (!c->IsAlive()) continue;
      const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*c)));
      if (!type) throw std::logic_error("Cannot clone \"" + from.Name() + "\": a component type is not registered");
      Component* copy = type->add(*to);
      copy->enabled_ = c->enabled_;
      ctx.copies[c] = copy;
    }
    for (Transform* child : from.transform_->children_)
      if (child->Owner().IsAlive()) self(self, child->Owner(), to->transform_);
    return to;
  };
  SceneObject* root = copyTree(copyTree, original, nullptr);

  for (auto& [from, to] : pairs) {
    to->transform_->CopyLocalFrom(*from->transform_);
    size_t j = 1;
    for (size_t i = 1; i < from->components_.size(); ++i) {
      const Component* c = from->components_[i].get();
      if (!c->IsAlive()) continue;
      Component* copy = to->components_[j++].get();
      if (const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*c))))
        for (const FieldInfo& f : type->fields) f.copy(*c, *copy, ctx);
      copy->CopyRuntimeStateFrom(*c, ctx);
    }
  }
  if (parent) root->transform_->SetParent(parent, worldPositionStays);
  Awaken(root);
  return root;
}

void Engine::Destroy(Object* object, float delaySeconds) {
  if (!object || !object->IsAlive()) return;
  if (auto* o = dynamic_cast<SceneObject*>(object); o && o->isTemplate_) {
    Log::Warning("Templates are not destroyed: \"" + o->Name() + "\"");
    return;
  }
  double at = delaySeconds > 0 ? gameTime_ + delaySeconds : 0;
  pendingDestroys_.push_back({object, object->LifeToken(), at});
}

void Engine::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* o = dynamic_cast<SceneObject*>(object)) {
    if (o->isTemplate_) {
      Log::Warning("Templates are not destroyed: \"" + o->Name() + "\"");
      return;
    }
    DestroyObjectNow(o);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(c);
  }
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroying_) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("A transform cannot be destroyed; destroy its scene object instead");
    return;
  }
  c->destroying_ = true;
  NoteStructureChanged();
  StopAllRoutines(c);
  if (c->live_) {
    c->live_ = false;
    CallHook(c, "OnDisable", [c] { c->OnDisable(); });
  }
  if (c->created_) CallHook(c, "OnDestroy", [c] { c->OnDestroy(); });
  StopAllRoutines(c);
  c->MarkDestroyed();
  compactDue_ = true;
}

void Engine::CollectDoomed(SceneObject* object, std::vector<SceneObject*>& out) {
  if (object->destroying_) return;
  object->destroying_ = true;
  out.push_back(object);
  for (Transform* child : object->transform_->children_) CollectDoomed(&child->Owner(), out);
}

void Engine::RunTeardownHooks(const std::vector<SceneObject*>& objects) {
  // Indices, not iterators: a hook may add components to an object being torn down.
  for (SceneObject* o : objects)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      StopAllRoutines(c);
      if (c->IsAlive() && c->live_) {
        c->live_ = false;
        CallHook(c, "OnDisable", [c] { c->OnDisable(); });
      }
    }
  for (SceneObject* o : objects)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->IsAlive() && c->live_) {  // added by an OnDestroy of this round
        c->live_ = false;
        CallHook(c, "OnDisable", [c] { c->OnDisable(); });
      }
      if (c->IsAlive() && c->created_ && !c->destroying_) {
        c->destroying_ = true;
        CallHook(c, "OnDestroy", [c] { c->OnDestroy(); });
      }
      StopAllRoutines(c);
    }
}

void Engine::DestroyObjectNow(SceneObject* object) {
  if (object->destroying_) return;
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
    if (pass < kHookRounds && teardownQuietDepth_ == 0) {
      RunTeardownHooks(round);
    } else {
      if (pass == kHookRounds)
        Log::Error("Teardown hooks of \"" + object->Name() + "\" keep adding children; the rest goes without hooks");
      for (SceneObject* o : round)
        for (auto& c : o->components_) {
          StopAllRoutines(c.get());
          c->live_ = false;
        }
    }
    doomed.insert(doomed.end(), round.begin(), round.end());
    round.clear();
    for (SceneObject* o : doomed)
      for (Transform* child : o->transform_->children_) CollectDoomed(&child->Owner(), round);
  }
  for (SceneObject* o : doomed) {
    Transform* parent = o->transform_->parent_;
    if (parent && parent->Owner().destroying_) continue;  // goes with its parent
    o->transform_->DetachFromParentList();
    o->transform_->parent_ = nullptr;
  }
  for (SceneObject* o : doomed) {
    for (auto& c : o->components_) c->MarkDestroyed();
    o->MarkDestroyed();
  }
  compactDue_ = true;
  NoteStructureChanged();  // the teardown hooks may have changed more
}

void Engine::RunDestroys() {
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  for (auto& p : pendingDestroys_) {
    if (!*p.token) continue;
    if (p.at == 0 || gameTime_ + kTimeEpsilon >= p.at) due.push_back(p);
    else later.push_back(p);
  }
  pendingDestroys_ = std::move(later);
  for (auto& p : due)
    if (*p.token) DestroyImmediate(p.object);
}

void Engine::Compact() {
  // Most frames destroy nothing: the scan over every object and component is skipped then.
  if (!compactDue_) return;
  compactDue_ = false;
  bool any = false;
  for (auto& o : objects_) {
    if (!o->IsAlive()) {
      any = true;
      continue;
    }
    if (std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); }) > 0)
      NoteStructureChanged();
  }
  if (any) {
    NoteStructureChanged();
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->IsAlive(); });
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = i;
  }
}

// ---------------------------------------------------------------------------------------------
// Frame passes

void Engine::RunStarts() {
  // Starts may enable more components; those start in this pass too.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    if (!*pendingStartTokens_[i]) continue;
    Component* c = pendingStarts_[i];
    if (c->live_ && !c->started_) {
      c->started_ = true;
      CallHook(c, "OnStart", [c] { c->OnStart(); });
    }
  }
  pendingStarts_.clear();
  pendingStartTokens_.clear();
}

const std::vector<SceneObject*>& Engine::ObjectsFor(PassObjects& pass, bool Component::*emptyHook) {
  if (pass.listed && pass.listedAt == structureVersion_ && pass.objectCount == objects_.size()) return pass.objects;
  pass.objects.clear();
  for (const auto& o : objects_) {
    if (!o->IsAlive() || !o->ActiveInHierarchy()) continue;
    for (const auto& c : o->components_)
      if (!((*c).*emptyHook)) {
        pass.objects.push_back(o.get());
        break;
      }
  }
  pass.listedAt = structureVersion_;
  pass.objectCount = objects_.size();
  pass.listed = true;
  return pass.objects;
}

void Engine::RunUpdates() {
  // Objects made during the pass wait for the next frame; what a hook destroys stays in memory,
  // dead, until the frame ends.
  const std::vector<SceneObject*>& objects = ObjectsFor(updateObjects_, &Component::emptyUpdate_);
  for (size_t i = 0; i < objects.size(); ++i) {
    SceneObject* o = objects[i];
    if (!o->IsAlive() || o->unborn_ || !o->ActiveInHierarchy()) continue;
    for (size_t k = 0; k < o->components_.size() && o->IsAlive(); ++k) {
      Component* c = o->components_[k].get();
      if (c->IsAlive() && c->live_ && c->started_ && !c->emptyUpdate_) CallHook(c, "OnUpdate", [c] { c->OnUpdate(); });
    }
  }
}

void Engine::RunGui() {
  bool drawingAnnounced = false;
  const std::vector<SceneObject*>& objects = ObjectsFor(guiObjects_, &Component::emptyGui_);
  for (size_t i = 0; i < objects.size(); ++i) {
    SceneObject* o = objects[i];
    if (!o->IsAlive() || o->unborn_ || !o->ActiveInHierarchy()) continue;
    for (size_t k = 0; k < o->components_.size() && o->IsAlive(); ++k) {
      Component* c = o->components_[k].get();
      if (!c->IsAlive() || !c->live_ || !c->started_ || c->emptyGui_) continue;
      // Not yet known to have the empty default, and may draw: the GUI frame opens first.
      if (!drawingAnnounced && c->GuiDraws()) {
        drawingAnnounced = true;
        for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->GuiDrawingDue();
      }
      CallHook(c, "OnGui", [c] { c->OnGui(); });
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineId Engine::StartRoutine(Component* owner, std::string name, Routine routine) {
  if (!routine.Valid()) return {};
  if (!owner->IsAlive() || !owner->owner_->ActiveInHierarchy() || owner->destroying_) {
    Log::Error("Routine \"" + name + "\" couldn't be started because the scene object \"" +
               owner->owner_->Name() + "\" is inactive");
    return {};
  }
  auto state = std::make_unique<RoutineState>();
  RoutineState* raw = state.get();
  raw->top = routine.Release();
  raw->top.promise().root = raw;
  raw->current = raw->top;
  raw->owner = owner;
  raw->name = std::move(name);
  raw->id = nextRoutineId_++;
  routines_.push_back(std::move(state));
  ResumeState(*raw);
  return RoutineId{raw->id};
}

void Engine::ResumeState(RoutineState& state) {
  state.running = true;
  state.wait = WaitKind::None;
  state.current.resume();
  state.running = false;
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
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i]->owner == owner && routines_[i]->name == name) StopState(*routines_[i]);
}

void Engine::StopRoutine(Component* owner, RoutineId id) {
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i]->owner == owner && routines_[i]->id == id.value) StopState(*routines_[i]);
}

void Engine::StopAllRoutines(Component* owner) {
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i]->owner == owner) StopState(*routines_[i]);
}

void Engine::ResumeRoutines(bool endOfFrame) {
  inEndOfFramePass_ = endOfFrame;
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& s = *routines_[i];
    if (s.finished || s.stopRequested || s.running) continue;
    bool ready = false;
    bool earlierFrame = s.waitFrame < frame_;
    switch (s.wait) {
      case WaitKind::NextFrame: ready = !endOfFrame && earlierFrame; break;
      case WaitKind::Seconds: ready = !endOfFrame && earlierFrame && gameTime_ + kTimeEpsilon >= s.resumeAt; break;
      case WaitKind::Until: ready = !endOfFrame && earlierFrame && s.until && CheckWaitCondition(s); break;
      case WaitKind::EndOfFrame: ready = endOfFrame && (earlierFrame || !s.waitInEndPass); break;
      case WaitKind::None: break;
    }
    if (ready && !s.finished && !s.stopRequested) ResumeState(s);
  }
  inEndOfFramePass_ = false;
}

bool Engine::CheckWaitCondition(RoutineState& state) {
  // A condition that throws (a stale handle, say) ends its routine, as an exception in the
  // routine's own body does, and is reported like a hook.
  try {
    return state.until();
  } catch (...) {
    HookExceptions::Report(state.owner, "wait condition of routine \"" + state.name + "\"", std::current_exception());
  }
  StopState(state);
  return false;
}

void Engine::EraseFinishedRoutines() {
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) { return s->finished && !s->running; });
}

// ---------------------------------------------------------------------------------------------

void Destroy(Object* object, float delaySeconds) { Engine::Current().Destroy(object, delaySeconds); }
void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }

}  // namespace engine
