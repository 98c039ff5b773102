#include "game/input/InputManager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/PointerEventSystem.h"
#include "game/frame/EventManager.h"
#include "game/frame/Game.h"
#include "game/frame/Scope.h"

namespace plumwick {
namespace {

// The probe sees every render layer except the one marked to be ignored by probes.
int DefaultProbeLayers() {
  int ignored = engine::LayerMask::NameToLayer("IgnoreProbes");
  // With no such layer the mask is -1, all bits set; a layer at index 2 would give ~4, every bit
  // but the third. The negative case is split off because a shift by a negative count is
  // undefined.
  return ignored < 0 ? -1 : ~(1 << ignored);
}

// Both limits are exclusive: a drift of exactly 50 pixels is no click.
constexpr float kTapSeconds = 0.4f;
constexpr float kTapPixels = 50.0f;
// The start time the record keeps for a press that began over the interface (or for no press):
// never within the tap time of any moment, even in the first 0.4 s after start-up.
constexpr float kNoPressStart = -std::numeric_limits<float>::infinity();

}  // namespace

bool InputManager::GetTouchDown(int32_t touchID) {
  // An index without a touch counts as up, which is how OnUpdate notices a release.
  if (engine::Input::TouchCount() <= touchID) return false;
  return engine::Input::GetTouch(touchID).phase != engine::TouchPhase::Canceled;
}

engine::Vector3 InputManager::GetTouchPosition(int32_t touchID) {
  if (touchID < 0 || touchID >= touchCount)
    throw std::out_of_range("InputManager.GetTouchPosition: touch " + std::to_string(touchID) +
                            " is not handled (handled: below " + std::to_string(touchCount) + ")");
  // Refreshed only while the touch exists, so a release seen after the touch has gone is still
  // probed and reported at its last known place.
  if (engine::Input::TouchCount() > touchID) touchPos[touchID] = engine::Input::GetTouch(touchID).position;
  return {touchPos[touchID].x, touchPos[touchID].y, 0};
}

void InputManager::OnStart() {
  _camera = GetComponent<engine::Camera>();
  // Room for as many hits as one probe can store, so filling the list needs no reallocation.
  _orders.reserve(kProbeCapacity);
}

void InputManager::OnUpdate() {
  for (int32_t i = 0; i < touchCount; ++i) {
    engine::PointerEventSystem* ui = engine::PointerEventSystem::Current();
    const bool overUi = ui && ui->IsPointerOverUi(i);
    const bool down = GetTouchDown(i);
    const engine::Vector3 position = GetTouchPosition(i);
    engine::SceneObject* hitObject = GetFrontmostRaycastHit({position.x, position.y});

    InputHit& record = _clickResults[i];
    if (down) record.activePosition = position;
    if (down == record.active) continue;

    engine::Ref<engine::SceneObject> pressed = record.clickedObject;
    const engine::Vector3 pressPosition = record.clickPosition;
    const engine::Vector3 lastDownPosition = record.activePosition;
    const float pressStart = record.activeStartTime;
    float newStartTime = kNoPressStart;

    InputHit hit;
    hit.clickedObject = hitObject;
    hit.clickPosition = position;
    hit.touchId = i;
    hit.active = down;
    if (down && !overUi) {
      SendEvent(kOnInputDown, hitObject, hit);
      newStartTime = engine::Time::RealtimeSinceStartup();
    }
    if (!down) {
      if (pressed) {
        SendEvent(kOnInputUp, pressed.Get(), hit);
        bool quick = engine::Time::RealtimeSinceStartup() - pressStart < kTapSeconds;
        bool still = engine::Vector3::Distance(lastDownPosition, pressPosition) < kTapPixels;
        if (quick && still && pressed) SendEvent(kOnInputClick, pressed.Get(), hit);
      } else {
        SendEvent(kOnInputUp, nullptr, hit);
      }
    }
    record = hit;
    record.activeStartTime = newStartTime;
  }
}

engine::SceneObject* InputManager::GetFrontmostRaycastHit(engine::Vector2 screenPosition) {
  _orders.clear();
  if (!_camera) return nullptr;
  engine::Vector3 world = _camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0});
  engine::Vector2 point{world.x, world.y};
  // A line from a point to itself picks the colliders that cover the point, at most kProbeCapacity
  // of them.
  int n = engine::Physics2D::LinecastNonAlloc(point, point, _raycastHitCache.data(), kProbeCapacity,
                                              DefaultProbeLayers());
  // Only triggers are touchable; solid colliders never hide them.
  std::array<engine::Collider2D*, kProbeCapacity> kept{};
  int count = 0;
  for (int k = 0; k < n; ++k)
    if (_raycastHitCache[k].collider && _raycastHitCache[k].collider->IsTrigger()) kept[count++] = _raycastHitCache[k].collider;
  if (count == 0) return nullptr;
  // _index ties each key to its place in kept, since sorting moves the keys and not the colliders.
  for (int k = 0; k < count; ++k) _orders.push_back(GetOrderData(&kept[k]->Owner(), k));
  // The higher layer wins, then the higher order, and full ties stay in probe order. Of (layer 2,
  // order 0), (layer 1, order 9) and (layer 2, order 5), the last comes out in front.
  std::stable_sort(_orders.begin(), _orders.end(), [](const OrderData& a, const OrderData& b) {
    return a._layer != b._layer ? a._layer > b._layer : a._order > b._order;
  });
  return &kept[_orders.front()._index]->Owner();
}

InputManager::OrderData InputManager::GetOrderData(engine::SceneObject* object, int32_t index) {
  if (auto* renderer = object->GetComponentInParent<engine::SpriteRenderer>())
    return {renderer->SortingLayerID(), renderer->SortingOrder(), index};
  // A hit with no sprite renderer on it or above it sorts behind the sprites.
  constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
  return {lowest, lowest, index};
}

void InputManager::SendEvent(const std::string& key, engine::SceneObject* object, const InputHit& hit) {
  // The payload lives on this stack frame, so a handler that needs the hit later must copy it, as
  // ActionControllerBase does.
  InputEventArgs args(object, hit);
  Game::Events()->Call(key, this, &args, EventSystem::Scope::INPUT);
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::InputManager, "InputManager")
