#include "engine/core/Component.h"

#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/HookCall.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return _live && IsAlive(); }

double Component::NextDueIn() const { return std::numeric_limits<double>::infinity(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (Engine::Exists()) Engine::Current().NoteStructureChanged();
  if (!_owner || !_created || _destroying) return;
  if (enabled && !_live && _owner->ActiveInHierarchy()) {
    _live = true;
    CallHook(this, "OnEnable", [this] { OnEnable(); });
    if (!_started) Engine::Current().QueueStart(this);
  } else if (!enabled && _live) {
    _live = false;
    CallHook(this, "OnDisable", [this] { OnDisable(); });
  }
}

RoutineId Component::StartRoutine(Routine routine) { return StartRoutine(std::string(), std::move(routine)); }

RoutineId Component::StartRoutine(std::string name, Routine routine) {
  return Engine::Current().StartRoutine(this, std::move(name), std::move(routine));
}

void Component::StopRoutine(const std::string& name) { Engine::Current().StopRoutine(this, name); }
void Component::StopRoutine(RoutineId id) { Engine::Current().StopRoutine(this, id); }
void Component::StopAllRoutines() { Engine::Current().StopAllRoutines(this); }

std::string_view Component::TypeName() const {
  // typeid on the object gives its most derived type, even when called through a base. The
  // returned view points into the registry's own entry, which is never removed.
  const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*this)));
  return type ? std::string_view(type->name) : std::string_view();
}

void Component::ListenMessage(std::string name, MessageHandler handler) {
  _messageHandlers.emplace_back(std::move(name), std::move(handler));
}

}  // namespace engine
