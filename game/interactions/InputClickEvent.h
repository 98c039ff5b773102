// InputClickEvent: runs the calls that scene content bound to a tap on its own object, so that a
// tap in the living picture can reach any bindable operation (hit a DamageActionController, play
// a sound, puff an effect) without an interaction controller of its own.
//
//   {"type": "InputClickEvent",
//    "onClick": [{"object": "Level/Snowball", "component": "DamageActionController",
//                 "method": "OnDamage", "argument": 1}]}
//
// Notes
// - It answers the tap ("OnInputClick") that the interaction mode hands to the touched object, so
//   the object needs a collider the input manager can hit; a disabled component ignores it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiEvent.h"

namespace plumwick {

class InputClickEvent : public engine::Component {
 public:
  engine::UiEvent<> onClick;

  static void Describe(engine::TypeDescription<InputClickEvent>& t) { t.Field("onClick", &InputClickEvent::onClick); }

 protected:
  void OnCreate() override;
};

}  // namespace plumwick
