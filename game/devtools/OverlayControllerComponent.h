// OverlayControllerComponent: the hidden debug overlay of the start scene, kept across scene
// loads. Holding the screen's bottom-left corner (less than 80 pixels from both edges) for the
// toggle time, or pressing the back-quote key, opens and closes the developer console; buttons on
// the console toggle the touch markers, the frame-time counter, triple game speed and gizmos.
//
// Notes
// - The hold counts scaled game time: while the game is paused (time scale 0) it never toggles.
// - A hold starts only with a press inside the corner; a press that slides into it does not
//   count, and leaving the corner or lifting ends the hold. After a toggle a new press is needed.
// - Toggle time: TOGGLE_TIME (1 s) in a debug build (compiled without NDEBUG: the Debug and
//   sanitizer builds), TOGGLE_NON_DEBUG_TIME (2 s) in a release build (RelWithDebInfo, Release).
// - Fields: "Console", "Touches", "Fps" (transforms of the console panel, the touch markers'
//   parent and the frame-time counter).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace plumwick {

class ConsoleController;

class OverlayControllerComponent : public engine::Component {
 public:
  static constexpr float TOGGLE_TIME = 1.0f;
  static constexpr float TOGGLE_NON_DEBUG_TIME = 2.0f;
  static constexpr int BACK_QUOTE_KEY = '`';  // the key's SDL key code
#ifdef NDEBUG
  static constexpr bool IS_DEBUG_BUILD = false;
#else
  static constexpr bool IS_DEBUG_BUILD = true;
#endif

  engine::Ref<engine::Transform> Console;
  engine::Ref<engine::Transform> Touches;
  engine::Ref<engine::Transform> Fps;
  // Which toggle time applies; the build's own unless a test plays the other build.
  bool debugBuild = IS_DEBUG_BUILD;

  ConsoleController* GetConsoleController() const;
  void ToggleConsole();
  void ToggleTouches();
  void ToggleFps();
  void ToggleSpeed();
  void ToggleGizmos();
  bool CheckMousePosition() const;

  bool Holding() const { return _hold; }
  float HoldTime() const { return _holdTime; }

  static void Describe(engine::TypeDescription<OverlayControllerComponent>& t) {
    t.Field("Console", &OverlayControllerComponent::Console).Field("Touches", &OverlayControllerComponent::Touches);
    t.Field("Fps", &OverlayControllerComponent::Fps);
  }

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnGui() override;
  bool GuiDraws() const override { return false; }  // it only reads the GUI pass's events

 private:
  static void Flip(engine::Transform* object);

  bool _hold = false;
  float _holdTime = 0;
};

}  // namespace plumwick
