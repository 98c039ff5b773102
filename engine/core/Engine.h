// Engine: the runtime that owns every scene object, runs the frame and keeps the clock.
//
// Frame order (RunFrame):
//   1. the clock advances; systems read touch input
//   2. pending scene loads and unloads take their next step
//   3. new components get OnStart
//   4. OnUpdate on every enabled component of an active object
//   5. routines waiting a frame, seconds or a condition resume
//   6. systems step physics (and deliver contact messages)
//   7. systems render the cameras, then the GUI pass: systems begin it, OnGui runs on every
//      component, systems end it (the immediate-mode GUI draws there, over everything)
//   8. routines waiting for the end of the frame resume
//   9. destroys due at the end of the frame (or whose delay ran out) happen
//
// A hook or message handler that throws is logged and the pass goes on (HookCall.h). Hooks may
// create, re-parent and destroy objects while a tree or a scene is torn down: what they create
// never lands in a dying scene, and what hangs below a dying object when its hooks end dies too.
//
// Exactly one Engine exists at a time; Engine::Current() reaches it. Tests make their own. The
// engine owns the state behind Screen, Input and Application (EngineContext.h), so each one starts
// from a known screen, no touches and its own clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class EngineContext;
class SceneObject;
class Scene;
class SceneManager;
class Object;
class Resources;
class Transform;

// A module that takes part in the frame (input, physics, rendering) without the core knowing it.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void ReadInput() {}
  virtual void StepPhysics() {}
  virtual void Render() {}
  virtual void BeginGui() {}
  // A component whose OnGui draws is about to run, at most once a frame between BeginGui and
  // EndGui (a GUI pass opens its toolkit's frame only then).
  virtual void GuiDrawingDue() {}
  virtual void EndGui() {}
  virtual void EndFrame() {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Exists();

  // Runs one frame that lasted `realDeltaSeconds` (the real clock advances by it).
  void RunFrame(double realDeltaSeconds);
  // Calls OnQuit on every component, then destroys every scene object.
  void Shutdown();

  void AddSystem(EngineSystem* system);
  // Adds a system that lives as long as this engine: after every scene object, before the assets.
  EngineSystem* AdoptSystem(std::unique_ptr<EngineSystem> system);
  template <class T>
  bool HasSystem() const {
    for (EngineSystem* s : _systems)
      if (dynamic_cast<T*>(s)) return true;
    return false;
  }
  template <class T>
  T* GetSystem() const {
    for (EngineSystem* s : _systems)
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }
  void RemoveSystem(EngineSystem* system);

  SceneManager& Scenes() { return *_scenes; }
  EngineContext& Context() { return *_context; }
  Resources& Assets() { return *_resources; }

  // Clock.
  float DeltaTime() const { return _deltaTime; }
  float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  double GameTime() const { return _gameTime; }
  double RealTime() const { return _realTime; }
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
  uint64_t FrameCount() const { return _frame; }
  bool InEndOfFramePass() const { return _inEndOfFramePass; }
  // Seconds of real time from the end of the last frame until something scheduled is due: a
  // routine's wait (one waiting a frame, a condition or the frame's end is due at once), a
  // delayed destroy, a component's own timer (Component::NextDueIn), a scene load under way.
  // Infinity when nothing is, or when game time stands still (a time scale of 0).
  double NextDueIn() const;

  // Counts the changes of what exists and in which order it is walked: an object made, destroyed,
  // activated or deactivated, a component added, enabled, disabled or destroyed, a transform
  // re-parented or moved among its siblings. Something derived from those alone (the renderers
  // in drawing order, the graphics of an interface tree) stays right while the count is the one
  // it was derived at, so it need not be derived again every frame.
  uint64_t StructureVersion() const { return _structureVersion; }
  // Raised by the calls that make such a change.
  void NoteStructureChanged() { ++_structureVersion; }

  // Objects.
  SceneObject* CreateObject(std::string name, Scene* scene);
  void Destroy(Object* object, float delaySeconds);
  void DestroyImmediate(Object* object);
  // Every live object of loaded scenes (and the persistent one), in creation order.
  std::vector<SceneObject*> AllObjects(bool includeInactive) const;
  SceneObject* Clone(const SceneObject& original, Transform* parent, bool worldPositionStays);

  // Routines.
  RoutineId StartRoutine(Component* owner, std::string name, Routine routine);
  void StopRoutine(Component* owner, const std::string& name);
  void StopRoutine(Component* owner, RoutineId id);
  void StopAllRoutines(Component* owner);

  // Bookkeeping the hooks need.
  void QueueStart(Component* component);
  // OnCreate (first time) and OnEnable for a component now on an active object.
  void BringToLife(Component* component);
  // Runs the hooks of a subtree whose active-in-hierarchy state just changed.
  void HierarchyActiveChanged(SceneObject* object, bool active);
  // Gives life to a tree that was built without hooks (scene load, clone), parents first.
  void Awaken(SceneObject* root) { Awaken(std::vector<SceneObject*>{root}); }
  // Several trees at once: all of them exist (and can be found) before the first hook runs.
  void Awaken(const std::vector<SceneObject*>& roots);
  void MarkUnborn(SceneObject* object);
  void MoveToScene(SceneObject* root, Scene* scene);
  // Templates: scene objects outside every scene, owned here until the resource cache lets
  // them go (Resources.h).
  SceneObject* CreateTemplateObject(std::string name);
  // Frees a template's tree at once. Templates never came to life, so no hook runs.
  void DestroyTemplate(SceneObject* root);

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Component;

  // The objects a per-component pass (updates, GUI) visits, in creation order: those alive and
  // active when listed with a component whose hook for the pass is not known to be the empty
  // default. Listed again when the structure changed (which any object made, destroyed,
  // activated, or any component added or enabled raises); in between, an object left out could
  // only have gained a visit through such a change, and each listed one is checked again as it is
  // visited.
  struct PassObjects {
    std::vector<SceneObject*> objects;
    uint64_t listedAt = 0;
    size_t objectCount = 0;  // _objects.size() when listed
    bool listed = false;
  };
  const std::vector<SceneObject*>& ObjectsFor(PassObjects& pass, bool Component::*emptyHook);

  struct PendingDestroy {
    Object* object;
    std::shared_ptr<const bool> token;
    double at;       // game time; 0 = this frame's end
  };

  void RunStarts();
  void RunUpdates();
  void ResumeRoutines(bool endOfFrame);
  void RunGui();
  void RunDestroys();
  void Compact();
  void DestroyObjectNow(SceneObject* object);
  // Marks the part of the tree below `object` not yet dying, and lists it parents first.
  void CollectDoomed(SceneObject* object, std::vector<SceneObject*>& out);
  // OnDisable, then OnDestroy, of every component of the objects.
  void RunTeardownHooks(const std::vector<SceneObject*>& objects);
  void DestroyComponentNow(Component* component);
  void CollectSubtree(SceneObject* object, std::vector<SceneObject*>& out);
  void ResumeState(RoutineState& state);
  void EraseFinishedRoutines();
  bool CheckWaitCondition(RoutineState& state);

  // First member: it outlives everything else, so the last OnDestroy still reads the screen.
  std::unique_ptr<EngineContext> _context;
  std::unique_ptr<SceneManager> _scenes;
  std::unique_ptr<Resources> _resources;
  std::vector<EngineSystem*> _systems;
  std::vector<std::unique_ptr<EngineSystem>> _ownedSystems;
  std::vector<std::unique_ptr<SceneObject>> _objects;
  std::vector<std::unique_ptr<SceneObject>> _templates;
  std::vector<PendingDestroy> _pendingDestroys;
  PassObjects _updateObjects, _guiObjects;
  std::vector<Component*> _pendingStarts;
  std::vector<std::shared_ptr<const bool>> _pendingStartTokens;
  std::vector<std::unique_ptr<RoutineState>> _routines;
  uint64_t _nextRoutineId = 1;

  float _deltaTime = 0;
  float _unscaledDeltaTime = 0;
  double _gameTime = 0;
  double _realTime = 0;
  float _timeScale = 1;
  uint64_t _frame = 0;
  uint64_t _structureVersion = 0;
  bool _compactDue = false;  // something was destroyed since the last Compact
  bool _inEndOfFramePass = false;
  int _teardownQuietDepth = 0;  // above 0: objects are destroyed without their hooks
};

// The clock, as the game reads it.
struct Time {
  static float DeltaTime() { return Engine::Current().DeltaTime(); }
  static float UnscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
  // Scaled game time since start-up.
  static float GameTime() { return static_cast<float>(Engine::Current().GameTime()); }
  // Real time since start-up, unaffected by the time scale.
  static float RealtimeSinceStartup() { return static_cast<float>(Engine::Current().RealTime()); }
  static float TimeScale() { return Engine::Current().TimeScale(); }
  static void SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
  static uint64_t FrameCount() { return Engine::Current().FrameCount(); }
};

// Destroys a scene object (with its children) or a component at the end of this frame, or
// after `delaySeconds` of game time.
void Destroy(Object* object, float delaySeconds = 0);
template <class T>
void Destroy(const Ref<T>& ref, float delaySeconds = 0) {
  if (ref) Destroy(ref.Get(), delaySeconds);
}
// Destroys at once: OnDisable and OnDestroy run before it returns.
void DestroyImmediate(Object* object);

}  // namespace engine
