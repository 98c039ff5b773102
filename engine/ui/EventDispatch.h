// EventDispatch: delivering a pointer event to the components of a scene object that implement
// its handler interface, and finding that object up the hierarchy.
#pragma once

#include <typeinfo>
#include <vector>

#include "engine/core/HookCall.h"
#include "engine/core/SceneObject.h"

namespace engine {

// True when the object has an enabled component, on an active object, implementing H.
template <class H>
bool HasEventHandler(const SceneObject& object) {
  for (const auto& c : object.Components())
    if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The object itself or its nearest ancestor with a handler H; nullptr when none.
template <class H>
SceneObject* FindEventHandler(SceneObject* object) {
  for (SceneObject* o = object; o; o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->Owner() : nullptr)
    if (HasEventHandler<H>(*o)) return o;
  return nullptr;
}

// Calls `call(handler)` on every handler H of the object; true when there was one. A handler
// may destroy or disable the others: each is checked just before its turn.
template <class H, class F>
bool ExecuteEvent(SceneObject* object, F&& call) {
  if (!object || !object->IsAlive()) return false;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : object->Components())
    if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
  for (const Ref<Component>& h : handlers)
    if (h && h->IsActiveAndEnabled()) CallHook(h.Get(), ReadableTypeName(typeid(H)), [&] { call(*dynamic_cast<H*>(h.Get())); });
  return !handlers.empty();
}

// Delivers to the first object up from `object` that has a handler H; returns that object.
template <class H, class F>
SceneObject* ExecuteEventUpwards(SceneObject* object, F&& call) {
  SceneObject* target = FindEventHandler<H>(object);
  if (target) ExecuteEvent<H>(target, call);
  return target;
}

}  // namespace engine
