// Selectable: the common part of the controls a finger presses (buttons, toggles): whether they
// are interactable, and the tint of their target graphic while normal, pressed or disabled.
//
// Notes
// - Pressed lasts from the pointer-down on the control to the pointer-up, wherever the finger goes.
// - The target graphic defaults to the first graphic on the control's own object.
// - Fields: "interactable" (true), "targetGraphic", "normalColor" (white), "pressedColor"
//   (#c8c8c8), "disabledColor" (#c8c8c880).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on);
  bool IsPressed() const { return _pressed; }
  // Interactable, enabled and on an active object.
  bool IsInteractable() const { return _interactable && IsActiveAndEnabled(); }

  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

  static void Describe(TypeDescription<Selectable>& t) {
    t.Field("interactable", &Selectable::_interactable).Field("targetGraphic", &Selectable::_targetGraphic);
    t.Field("normalColor", &Selectable::_normalColor).Field("pressedColor", &Selectable::_pressedColor);
    t.Field("disabledColor", &Selectable::_disabledColor);
  }

 protected:
  void OnCreate() override { RectTransform::Ensure(Owner()); }
  void OnEnable() override { UpdateTint(); }
  void OnDisable() override;
  void UpdateTint();

 private:
  bool _interactable = true;
  Ref<Graphic> _targetGraphic;
  Color _normalColor = Color::White();
  Color _pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
  Color _disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
  bool _pressed = false;
  int _pressingPointer = 0;
};

}  // namespace engine
