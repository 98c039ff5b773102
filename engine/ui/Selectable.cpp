/*
 * Turns two flags, interactable and pressed, into one tint on the target graphic. Each change of
 * either flag ends in UpdateTint, where disabled wins over pressed and pressed over normal. The
 * pointer id kept at the press decides whose lift ends it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"

namespace engine {

Graphic* Selectable::TargetGraphic() const {
  if (targetGraphic_) return targetGraphic_.Get();
  return Owner().GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // The old graphic returns to white first, because UpdateTint reaches only the new target.
  if (Graphic* old = TargetGraphic()) old->SetTint(Color::White());
  targetGraphic_ = graphic;
  UpdateTint();
}

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  UpdateTint();
}

void Selectable::UpdateTint() {
  Graphic* g = TargetGraphic();
  if (!g) return;
  if (!interactable_) g->SetTint(disabledColor_);
  else g->SetTint(pressed_ ? pressedColor_ : normalColor_);
}

void Selectable::OnPointerDown(const PointerEventData& data) {
  if (!IsInteractable()) return;
  pressed_ = true;
  pressingPointer_ = data.pointerId;
  UpdateTint();
}

void Selectable::OnPointerUp(const PointerEventData& data) {
  if (!pressed_ || data.pointerId != pressingPointer_) return;
  pressed_ = false;
  UpdateTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  UpdateTint();
}

}  // namespace engine
