// Button: a control that reports a click — a finger down and up on it without a drag — to the
// calls its scene file binds ("onClick") and to the listeners code adds.
//
//   button->onClick.AddListener([] { ... });
//   {"type": "Button", "onClick": [{"object": "Canvas/Pages", "component": "ParentPage", "method": "OnBack"}]}
//
// A button that is not interactable, disabled or inactive reports nothing.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  // Reports a click as a finger would (when interactable).
  void Click();
  void OnPointerClick(const PointerEventData& data) override;

  static void Describe(TypeDescription<Button>& t) {
    t.Base<Selectable>();
    t.Field("onClick", &Button::onClick);
  }
};

}  // namespace engine
