// IngameUI: the in-game interface of a level: the side panel with the puzzle slots, the guarded
// back control (a zoomed view goes back to the main camera; otherwise a first press shows a
// notice and only a second press within 2 seconds leaves), and the final panel that names the
// animal and plays its voice when the animal is tapped.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextLabel.h"

namespace plumwick {

class IngameUI : public engine::Component {
 public:
  // The side panel's animation parameter; true plays its way out of view.
  static constexpr const char* openTransitionName = "Open";
  // How long a first back press waits for the second one, in seconds of game time.
  static constexpr float kBackWindow = 2.0f;
  // A breath between the animal's call and its name, more than one mixing buffer, so that the
  // name never starts over the call's end wherever the tap falls between buffers.
  static constexpr float kNameAfterCall = 0.05f;

  // The container of the puzzle slots (DragPuzzleItem), in hierarchy order.
  engine::Transform* PuzzleItems() const { return _puzzleItems.Get(); }
  engine::Transform* SidePanel() const { return _sidePanel.Get(); }
  engine::Transform* Final() const { return _final.Get(); }
  engine::TextLabel* FinalText() const { return _finalText.Get(); }
  bool BackEnabled() const { return _backEnable; }

  // Shows the final panel with the animal's name and keeps its voice for a tap on the animal.
  void ShowFinal(const std::string& text, const engine::Ref<engine::AudioClip>& animalSound);
  // Deactivates the side panel at once, or lets it slide out of view.
  void HidePanel(bool immediate);
  // Bound to the final panel's continue button: back to the menu without the loading screen.
  void OnContinue();
  // Bound to the back button.
  void OnBack();
  // The animal's spoken name, said after its call when the animal is tapped.
  void SetAnimalVoice(const engine::Ref<engine::AudioClip>& voice) { _animalVoice = voice; }
  // Bound to the animal on the final panel: plays its call, then its spoken name (each if given);
  // a new tap starts both again.
  void OnAnimalClick();
  // Seconds from a tap on the animal until its call and its name have been said.
  float AnimalVoiceSeconds() const;

  static void Describe(engine::TypeDescription<IngameUI>& t) {
    t.Field("_puzzleItems", &IngameUI::_puzzleItems);
    t.Field("_sidePanel", &IngameUI::_sidePanel);
    t.Field("_final", &IngameUI::_final);
    t.Field("_finalText", &IngameUI::_finalText);
    t.Field("_pressAgain", &IngameUI::_pressAgain);
  }

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  // Shows the notice and keeps the back press armed for the window.
  engine::Routine EnableBack();
  engine::Routine SayName(float afterSeconds);

  engine::Ref<engine::Transform> _puzzleItems;
  engine::Ref<engine::Transform> _sidePanel;
  engine::Ref<engine::Transform> _final;
  engine::Ref<engine::TextLabel> _finalText;
  engine::Ref<engine::Animator> _pressAgain;
  engine::Ref<engine::AudioClip> _animalSound;
  engine::Ref<engine::AudioClip> _animalVoice;
  bool _backEnable = false;
};

}  // namespace plumwick
