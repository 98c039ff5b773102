#include "game/devtools/OverlayControllerComponent.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/render/gui/Gizmos.h"
#include "engine/render/gui/GuiPass.h"
#include "engine/ui/UiMethods.h"
#include "game/devtools/ConsoleController.h"

namespace plumwick {

void OverlayControllerComponent::OnCreate() { Owner().MarkPersistent(); }

// Gives null both when the Console field is unset and when its object has no ConsoleController.
ConsoleController* OverlayControllerComponent::GetConsoleController() const {
  return Console ? Console->Owner().GetComponent<ConsoleController>() : nullptr;
}

void OverlayControllerComponent::Flip(engine::Transform* object) {
  if (object) object->Owner().SetActive(!object->Owner().ActiveSelf());
}

void OverlayControllerComponent::ToggleConsole() { Flip(Console.Get()); }
void OverlayControllerComponent::ToggleTouches() { Flip(Touches.Get()); }
void OverlayControllerComponent::ToggleFps() { Flip(Fps.Get()); }
void OverlayControllerComponent::ToggleGizmos() { engine::Gizmos::SetEnabled(!engine::Gizmos::Enabled()); }

void OverlayControllerComponent::ToggleSpeed() {
  // The tolerance avoids an exact float comparison. A scale of 1 becomes 3; any scale further than
  // 0.01 from 1, such as 3 or 0, becomes 1.
  engine::Time::SetTimeScale(std::abs(engine::Time::TimeScale() - 1.0f) < 0.01f ? 3.0f : 1.0f);
}

bool OverlayControllerComponent::CheckMousePosition() const {
  const engine::Vector2 p = engine::Input::MousePosition();
  return p.x < 80 && p.y < 80;
}

void OverlayControllerComponent::OnGui() {
  engine::GuiPass* gui = engine::GuiPass::Current();
  if (!gui) return;
  using Type = engine::GuiPass::EventType;
  for (engine::GuiPass::Event& e : gui->Events()) {
    if (e.used) continue;
    if (e.type == Type::KeyDown && e.keyCode == BACK_QUOTE_KEY) ToggleConsole();
    if (e.type == Type::PointerUp) _hold = false;
    else if (e.type == Type::PointerDown && CheckMousePosition()) _hold = true;
    // Covers every back-quote event, not only the press that toggled. The loop takes events by
    // reference so that the mark stays on the pass's own event.
    if (e.keyCode == BACK_QUOTE_KEY) e.used = true;
  }
}

void OverlayControllerComponent::OnUpdate() {
  if (!_hold) return;
  // Leaving the corner drops the hold, so sliding back in does nothing until a new press.
  if (!CheckMousePosition()) {
    _holdTime = 0;
    _hold = false;
    return;
  }
  _holdTime += engine::Time::DeltaTime();
  if (_holdTime >= (debugBuild ? TOGGLE_TIME : TOGGLE_NON_DEBUG_TIME)) {
    // Cleared along with _hold so that a finger still resting in the corner does not toggle the
    // console again.
    _holdTime = 0;
    _hold = false;
    ToggleConsole();
  }
}

ENGINE_REGISTER_COMPONENT(OverlayControllerComponent, "OverlayControllerComponent")
ENGINE_REGISTER_UI_METHOD(OverlayControllerComponent, "ToggleConsole", &OverlayControllerComponent::ToggleConsole)
ENGINE_REGISTER_UI_METHOD(OverlayControllerComponent, "ToggleTouches", &OverlayControllerComponent::ToggleTouches)
ENGINE_REGISTER_UI_METHOD(OverlayControllerComponent, "ToggleFps", &OverlayControllerComponent::ToggleFps)
ENGINE_REGISTER_UI_METHOD(OverlayControllerComponent, "ToggleSpeed", &OverlayControllerComponent::ToggleSpeed)
ENGINE_REGISTER_UI_METHOD(OverlayControllerComponent, "ToggleGizmos", &OverlayControllerComponent::ToggleGizmos)

}  // namespace plumwick
