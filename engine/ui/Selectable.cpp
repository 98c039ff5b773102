#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"

namespace engine {

Graphic* Selectable::TargetGraphic() const {
  if (_targetGraphic) return _targetGraphic.Get();
  return Owner().GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  if (Graphic* old = TargetGraphic()) old->SetTint(Color::White());
  _targetGraphic = graphic;
  UpdateTint();
}

void Selectable::SetInteractable(bool on) {
  _interactable = on;
  if (!on) _pressed = false;
  UpdateTint();
}

void Selectable::UpdateTint() {
  Graphic* g = TargetGraphic();
  if (!g) return;
  if (!_interactable) g->SetTint(_disabledColor);
  else g->SetTint(_pressed ? _pressedColor : _normalColor);
}

void Selectable::OnPointerDown(const PointerEventData& data) {
  if (!IsInteractable()) return;
  _pressed = true;
  _pressingPointer = data.pointerId;
  UpdateTint();
}

void Selectable::OnPointerUp(const PointerEventData& data) {
  if (!_pressed || data.pointerId != _pressingPointer) return;
  _pressed = false;
  UpdateTint();
}

void Selectable::OnDisable() {
  _pressed = false;
  UpdateTint();
}

}  // namespace engine
