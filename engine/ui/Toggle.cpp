/*
 * Keeps the graphic's enabled flag equal to the on/off value; a click goes through SetIsOn, which
 * updates the graphic before it reports.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (graphic_) graphic_->SetEnabled(isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // A value read into the field passes through no setter, so the graphic catches up here.
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Toggle, "Toggle")
