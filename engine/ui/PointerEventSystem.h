// PointerEventSystem: turns the touch list into pointer events for interface elements, and answers
// whether a finger is over the interface. One per scene (the start scene's lives on).
//
// Each frame (its per-frame update, after the touch list was read) every finger is handled:
//   went down   the element under it (the frontmost raycast target of the enabled canvases) is
//               found; the first object up from it with a pointer-down handler hears OnPointerDown,
//               and the drag target (the first with a drag handler) hears OnInitializePotentialDrag
//   moved       once it is dragThreshold pixels from where it went down, the drag target hears
//               OnBeginDrag (and an element pressed apart from the drag target hears its
//               pointer-up), then OnDrag every frame it moves
//   lifted      the drag target hears OnEndDrag, the pressed element OnPointerUp, and
//               OnPointerClick when no drag began and the finger is lifted over the element it
//               went down on
//   cancelled   as lifted, without the click
//
// Notes
// - Only the current event system (the one enabled last) works. While its object is inactive or
//   it is disabled, no interface input is processed; when it stops, the gestures under way end
//   (end-drag and pointer-up, no click), so that no control is left holding a finger. A finger
//   already down when it starts again is ignored until it lifts.
// - IsPointerOverUi raycasts at the finger's position now, so it is right in the frame a finger
//   goes down whichever component asks first.
// - Handlers may destroy elements, disable the event system or load scenes: delivery checks
//   before each step and stops when the event system stopped.
// - Fields: "dragThreshold" (10 pixels).
#pragma once

#include <map>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Input.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class PointerEventSystem : public Component {
 public:
  // The event system at work, or nullptr when none is enabled on an active object.
  static PointerEventSystem* Current();

  // True while the finger `pointerId` of the touch list is over a raycast-target element of an
  // enabled canvas (and this event system works).
  bool IsPointerOverUi(int pointerId = 0) const;
  // The element (the scene object of the raycast-target graphic) frontmost under a screen
  // point, or nullptr.
  static SceneObject* RaycastAll(Vector2 screenPoint);

  int DragThreshold() const { return _dragThreshold; }
  void SetDragThreshold(int pixels) { _dragThreshold = pixels; }

  // Handles this frame's touch list (the per-frame update calls it).
  void Process();

  static void Describe(TypeDescription<PointerEventSystem>& t) { t.Field("dragThreshold", &PointerEventSystem::_dragThreshold); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  struct PointerState {
    PointerEventData data;
    Ref<SceneObject> press;  // heard the pointer-down (or would hear the click)
    Ref<SceneObject> drag;   // the drag target
    bool dragging = false;
    bool eligibleForClick = true;
  };

  bool Working() const;
  // Still working and still tracking the finger.
  bool Tracking(int pointerId) const { return Working() && _pointers.count(pointerId) != 0; }
  void Press(const Touch& touch);
  void Move(const Touch& touch, bool mayBeginDrag);
  void Release(int pointerId, Vector2 position, bool cancelled);
  void EndAllGestures();

  int _dragThreshold = 10;
  std::map<int, PointerState> _pointers;
};

}  // namespace engine
