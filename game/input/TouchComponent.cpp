#include "game/input/TouchComponent.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"

namespace plumwick {

void TouchComponent::OnTouch(engine::Vector3 position) {
  // Activation comes first because timed routines do not run on an inactive object.
  if (!Owner().ActiveSelf()) Owner().SetActive(true);
  // Otherwise a timer from an earlier frame would hide the marker under a finger that is still
  // down.
  StopAllRoutines();
  engine::Vector3 own = GetTransform().Position();
  GetTransform().SetPosition({position.x, position.y, own.z});
  StartRoutine(HideLater());
}

engine::Routine TouchComponent::HideLater() {
  co_await engine::WaitSeconds(TOUCH_DISAPPEAR_DELAY);
  Owner().SetActive(false);
}

void TouchesComponent::OnEnable() {
  _touches.clear();
  // The search includes inactive objects, since a hidden marker is an inactive one.
  std::vector<TouchComponent*> markers;
  for (engine::Transform* child : GetTransform().Children())
    child->Owner().GetComponentsInChildren(markers, true);
  for (TouchComponent* marker : markers) _touches.emplace_back(marker);
  if (engine::SceneObject* overlay = engine::SceneObject::Find("OverlayCamera"))
    overlayCamera = overlay->GetComponent<engine::Camera>();
}

void TouchesComponent::OnUpdate() {
  int count = std::min(engine::Input::TouchCount(), static_cast<int>(_touches.size()));
  for (int i = 0; i < count; ++i) {
    engine::Vector2 p = engine::Input::GetTouch(i).position;
    UpdateTouch(i, {p.x, p.y, 0});
  }
}

void TouchesComponent::UpdateTouch(int i, engine::Vector3 screenPosition) {
  // A finger beyond the markers has none to move.
  if (!overlayCamera || i < 0 || i >= static_cast<int>(_touches.size())) return;
  engine::Vector3 world = overlayCamera->ScreenToWorldPoint(screenPosition);
  if (_touches[i]) _touches[i]->OnTouch({world.x, world.y, 0});
}

ENGINE_REGISTER_COMPONENT(TouchComponent, "TouchComponent")
ENGINE_REGISTER_COMPONENT(TouchesComponent, "TouchesComponent")

}  // namespace plumwick
