// Toggle: an on/off switch. A click flips it; every change of the value is reported to the calls
// its scene file binds ("onValueChanged", with the new value) and to the listeners code adds.
// Its graphic (a check mark) is shown exactly while it is on.
//
// Notes
// - Setting the value it already has reports nothing; SetIsOnWithoutNotify changes it silently.
// - The value read from a scene file ("isOn") is not reported.
// - Fields: those of Selectable, "isOn" (false), "graphic", "onValueChanged".
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  Graphic* GetGraphic() const { return _graphic.Get(); }
  void SetGraphic(Graphic* graphic);

  void OnPointerClick(const PointerEventData& data) override;

  static void Describe(TypeDescription<Toggle>& t) {
    t.Base<Selectable>();
    t.Field("isOn", &Toggle::_isOn).Field("graphic", &Toggle::_graphic).Field("onValueChanged", &Toggle::onValueChanged);
  }

 protected:
  void OnEnable() override;

 private:
  void ShowGraphic();

  bool _isOn = false;
  Ref<Graphic> _graphic;
};

}  // namespace engine
