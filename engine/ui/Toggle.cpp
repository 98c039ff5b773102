#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  _isOn = on;
  ShowGraphic();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  ShowGraphic();
}

void Toggle::SetGraphic(Graphic* graphic) {
  _graphic = graphic;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (_graphic) _graphic->SetEnabled(_isOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // A value read into the field passes through no setter, so the graphic catches up here.
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Toggle, "Toggle")
