// InputManager: turns the touch into the game's input events. Every frame it finds the frontmost
// touchable object under touch 0 (the primary finger: the first one down of a gesture, whatever
// its platform id; a finger down beside it is not seen) with a point probe, and when the touch goes down or up it
// publishes "OnInputDown", "OnInputUp" and (for a short tap on the object it began on)
// "OnInputClick" on the event bus, scope "INPUT". It sits on a camera object and probes through
// that camera.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Camera.h"
#include "game/input/InputHit.h"

namespace plumwick {

class InputManager : public engine::Component {
 public:
  // The sort key of one probe hit.
  struct OrderData {
    OrderData(int32_t layer, int32_t order, int32_t index) : _layer(layer), _order(order), _index(index) {}
    int32_t _layer;
    int32_t _order;
    int32_t _index;
  };

  static constexpr int32_t touchCount = 1;
  // The last known screen position per touch index.
  static inline std::array<engine::Vector2, touchCount> touchPos{};
  // The platform id of the finger touch 0 follows, -1 for none. It is taken when a primary finger
  // goes down and kept until that finger has lifted, so that a finger left on the screen never
  // takes over a gesture under way.
  static inline int32_t trackedFinger = -1;

  // The finger touch `touchID` follows is down and was not cancelled (an ended touch still counts in its last frame).
  static bool GetTouchDown(int32_t touchID);
  // The touch's screen position (z = 0), or the last one it had. A `touchID` outside
  // [0, touchCount) is an error (std::out_of_range).
  static engine::Vector3 GetTouchPosition(int32_t touchID = 0);

  // Ends the gesture under way, if any, as described above.
  void EndGesture();
  // EndGesture on every enabled input manager (the picture's input mode calls it when it stops).
  static void EndAllGestures();

  engine::SceneObject* GetFrontmostRaycastHit(engine::Vector2 screenPosition);
  static OrderData GetOrderData(engine::SceneObject* object, int32_t index);
  void SendEvent(const std::string& key, engine::SceneObject* object, const InputHit& hit);

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  static constexpr int kProbeCapacity = 10;

  std::array<InputHit, 10> _clickResults{};
  bool _gestureEnded = false;  // the finger of a gesture cut short is still down
  std::array<engine::RaycastHit2D, kProbeCapacity> _raycastHitCache{};
  std::vector<OrderData> _orders;
  engine::Ref<engine::Camera> _camera;
};

}  // namespace plumwick
