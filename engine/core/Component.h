// Component: behaviour attached to a scene object. The engine calls its hooks at fixed moments:
//
//   OnCreate   once, when the component first exists on an object active in the hierarchy
//   OnEnable   each time it becomes enabled on an active object (right after OnCreate, too)
//   OnStart    once, at the start of the first frame it is enabled in
//   OnUpdate   every frame while enabled on an active object
//   OnDisable  each time it stops being enabled on an active object (and before OnDestroy)
//   OnDestroy  once, when it is destroyed (only if OnCreate ran)
//   OnQuit     at application quit
//   OnGui      in the GUI pass, after the cameras rendered
//
// Named messages: a component listens with ListenMessage("Name", handler); SendMessage on the
// object calls every listening component with the argument (a std::any, empty when none).
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Engine;
struct CloneContext;

using MessageHandler = std::function<void(const std::any& argument)>;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  SceneObject& Owner() const { return *_owner; }
  Transform& GetTransform() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, created and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Timed routines (see Routine.h).
  RoutineId StartRoutine(Routine routine);
  RoutineId StartRoutine(std::string name, Routine routine);
  void StopRoutine(const std::string& name);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Shorthands that forward to the owner.
  template <class T>
  T* GetComponent() const;

  // True while this component moves its object only in the background (drifting clouds, an idle
  // loop), as content marks it: the frame loop may then show fewer frames a second.
  virtual bool MovesAmbiently() const { return false; }
  // Whether this component's OnGui draws with the GUI toolkit, so that the GUI pass opens a GUI
  // frame for it; one that only reads the pass's events (GuiPass::Events) says no.
  virtual bool GuiDraws() const { return true; }
  // Seconds of game time until this component next acts on its own in its per-frame update (a
  // timer it counts there), infinity when it waits for nothing; routines need not say (the
  // engine knows their waits). A still screen sleeps until the earliest (Engine::NextDueIn).
  virtual double NextDueIn() const;

  // Registered type name ("" for a type that was never registered).
  std::string_view TypeName() const;

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  // The default marks the component as having nothing to do in the frame's updates.
  virtual void OnUpdate() { _emptyUpdate = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnQuit() {}
  // The default marks the component as having nothing to do in the GUI pass.
  virtual void OnGui() { _emptyGui = true; }
  // A clone's chance to take over what `original` shows but its fields do not describe (state
  // made at run time); called after the fields were copied, before the clone's hooks run.
  virtual void CopyRuntimeStateFrom(const Component& /*original*/, CloneContext& /*ctx*/) {}

  void ListenMessage(std::string name, MessageHandler handler);
  template <class Arg, class F>
  void ListenMessage(std::string name, F&& handler) {
    ListenMessage(std::move(name), MessageHandler([h = std::forward<F>(handler)](const std::any& a) {
                    h(std::any_cast<const Arg&>(a));
                  }));
  }

 private:
  friend class SceneObject;
  friend class Engine;

  SceneObject* _owner = nullptr;
  bool _enabled = true;
  bool _created = false;     // OnCreate ran
  bool _live = false;        // OnEnable ran without a matching OnDisable
  bool _started = false;     // OnStart ran
  bool _destroying = false;
  bool _emptyGui = false;    // its OnGui is the default one (known once it ran)
  bool _emptyUpdate = false; // its OnUpdate is the default one (known once it ran)
  std::vector<std::pair<std::string, MessageHandler>> _messageHandlers;
};

}  // namespace engine
