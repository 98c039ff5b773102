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
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool IsPressed() const { return pressed_; }
  // Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }

  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

  static void Describe(TypeDescription<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable_).Field("targetGraphic", &Selectable::targetGraphic_);
    t.Field("normalColor", &Selectable::normalColor_).Field("pressedColor", &Selectable::pressedColor_);
    t.Field("disabledColor", &Selectable::disabledColor_);
  }

 protected:
  void OnCreate() override { RectTransform::Ensure(Owner()); }
  void OnEnable() override { UpdateTint(); }
  void OnDisable() override;
  void UpdateTint();

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Color normalColor_ = Color::White();
  Color pressedColor_{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
  Color disabledColor_{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
  bool pressed_ = false;
  int pressingPointer_ = 0;
};

}  // namespace engine
