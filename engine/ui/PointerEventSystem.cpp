#include "engine/ui/PointerEventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventDispatch.h"

namespace engine {
namespace {

std::vector<PointerEventSystem*>& EnabledSystems() {
  static std::vector<PointerEventSystem*> systems;
  return systems;
}

}  // namespace

PointerEventSystem* PointerEventSystem::Current() {
  auto& systems = EnabledSystems();
  return systems.empty() ? nullptr : systems.back();
}

bool PointerEventSystem::Working() const { return IsAlive() && IsActiveAndEnabled() && Current() == this; }

SceneObject* PointerEventSystem::RaycastAll(Vector2 screenPoint) {
  for (Canvas* canvas : Canvas::FrontToBack())
    if (Graphic* g = canvas->Raycast(screenPoint)) return &g->Owner();
  return nullptr;
}

bool PointerEventSystem::IsPointerOverUi(int pointerId) const {
  if (!Working()) return false;
  for (const Touch& t : Input::Touches())
    if (t.fingerId == pointerId) return RaycastAll(t.position) != nullptr;
  return false;
}

void PointerEventSystem::OnEnable() { EnabledSystems().push_back(this); }

void PointerEventSystem::OnDisable() {
  std::erase(EnabledSystems(), this);
  EndAllGestures();
}

void PointerEventSystem::OnUpdate() {
  if (Current() != this) {
    // Another event system took over: this one lets go of its fingers.
    if (!_pointers.empty()) EndAllGestures();
    return;
  }
  Process();
}

void PointerEventSystem::Process() {
  if (!Working()) return;
  // A copy: handlers may queue input or reset the list.
  const std::vector<Touch> touches = Input::Touches();

  // Fingers that left the list without lifting (the list was reset) end their gestures.
  std::vector<int> vanished;
  for (const auto& [id, state] : _pointers) {
    bool present = std::any_of(touches.begin(), touches.end(), [id = id](const Touch& t) { return t.fingerId == id; });
    if (!present) vanished.push_back(id);
  }
  for (int id : vanished) {
    Release(id, _pointers.at(id).data.position, true);
    if (!Working()) return;
  }

  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began:
        if (_pointers.count(t.fingerId)) Release(t.fingerId, t.position, true);
        if (Working()) Press(t);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        Move(t, true);
        break;
      case TouchPhase::Ended:
        Move(t, false);
        if (Working()) Release(t.fingerId, t.position, false);
        break;
      case TouchPhase::Canceled:
        Release(t.fingerId, t.position, true);
        break;
    }
    if (!Working()) return;
  }
}

void PointerEventSystem::Press(const Touch& touch) {
  const int id = touch.fingerId;
  SceneObject* hit = RaycastAll(touch.position);
  SceneObject* downTarget = FindEventHandler<IPointerDownHandler>(hit);
  PointerState state;
  state.data.pointerId = id;
  state.data.position = touch.position;
  state.data.pressPosition = touch.position;
  state.data.hovered = hit;
  state.press = downTarget ? downTarget : FindEventHandler<IPointerClickHandler>(hit);
  state.drag = FindEventHandler<IDragHandler>(hit);
  // Recorded before delivery, so that stopping inside a handler still ends this gesture.
  _pointers[id] = state;
  const PointerEventData data = state.data;
  if (downTarget) {
    ExecuteEvent<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (!Tracking(id)) return;
  }
  if (SceneObject* drag = state.drag.Get())
    ExecuteEvent<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void PointerEventSystem::Move(const Touch& touch, bool mayBeginDrag) {
  const int id = touch.fingerId;
  auto it = _pointers.find(id);
  if (it == _pointers.end()) return;
  {
    PointerState& s = it->second;
    s.data.position = touch.position;
    s.data.delta = touch.deltaPosition;
    if (touch.deltaPosition.x != 0 || touch.deltaPosition.y != 0) s.data.hovered = RaycastAll(touch.position);
  }
  PointerState& s = _pointers.at(id);
  float threshold = static_cast<float>(std::max(0, _dragThreshold));
  bool farEnough = (touch.position - s.data.pressPosition).SqrMagnitude() >= threshold * threshold;
  if (mayBeginDrag && !s.dragging && s.drag && farEnough) {
    s.dragging = true;
    s.data.dragging = true;
    s.eligibleForClick = false;
    SceneObject* drag = s.drag.Get();
    PointerEventData data = s.data;
    ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    if (!Tracking(id)) return;
    // An element pressed apart from the drag target lets go: the drag has taken the finger.
    PointerState& after = _pointers.at(id);
    if (SceneObject* press = after.press.Get(); press && press != after.drag.Get()) {
      after.press.Reset();
      ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      if (!Tracking(id)) return;
    }
  }
  PointerState& now = _pointers.at(id);
  if (now.dragging && (touch.deltaPosition.x != 0 || touch.deltaPosition.y != 0))
    if (SceneObject* drag = now.drag.Get()) {
      PointerEventData data = now.data;
      ExecuteEvent<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void PointerEventSystem::Release(int pointerId, Vector2 position, bool cancelled) {
  auto it = _pointers.find(pointerId);
  if (it == _pointers.end()) return;
  PointerState s = std::move(it->second);
  _pointers.erase(it);
  s.data.position = position;
  const PointerEventData data = s.data;
  if (s.dragging)
    if (SceneObject* drag = s.drag.Get()) {
      ExecuteEvent<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
      if (!Working()) return;
    }
  SceneObject* press = s.press.Get();
  if (!press) return;
  ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (!Working() || cancelled || !s.eligibleForClick || !s.press) return;
  if (FindEventHandler<IPointerClickHandler>(RaycastAll(position)) == s.press.Get())
    ExecuteEvent<IPointerClickHandler>(s.press.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void PointerEventSystem::EndAllGestures() {
  std::map<int, PointerState> ending;
  ending.swap(_pointers);
  for (auto& entry : ending) {
    PointerState& s = entry.second;  // a plain reference: lambdas capture no structured bindings
    if (s.dragging)
      if (SceneObject* drag = s.drag.Get())
        ExecuteEvent<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
    if (SceneObject* press = s.press.Get())
      ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
  }
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::PointerEventSystem, "EventSystem")
