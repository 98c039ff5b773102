// PointerTrigger: reports a finger going down on an element and coming up again to bound calls —
// for controls that act on the press itself, such as a button that must be held.
//
//   {"type": "PointerTrigger",
//    "onPointerDown": [{"object": "...", "component": "ParentsButton", "method": "OnPressStart"}],
//    "onPointerUp": [{"object": "...", "component": "ParentsButton", "method": "OnPressFinish"}]}
//
// The pointer-up goes to the element that heard the pointer-down, wherever the finger is lifted.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class PointerTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;

  void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }

  static void Describe(TypeDescription<PointerTrigger>& t) {
    t.Field("onPointerDown", &PointerTrigger::onPointerDown).Field("onPointerUp", &PointerTrigger::onPointerUp);
  }
};

}  // namespace engine
