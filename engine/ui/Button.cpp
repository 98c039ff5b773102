/*
 * Pointer clicks and direct calls share one path, gated by IsInteractable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Button, "Button")
