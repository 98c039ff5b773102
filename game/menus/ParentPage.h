// ParentPage: the parents' settings behind the hold button — skip the puzzle phase, the easier
// drag mode, the current language (its flag) with the way to the language page, rating the game
// on its store page, and back. Each time it becomes visible it shows the saved settings; the
// switches change the saved record but do not save (the next save of the game data writes them).
#pragma once

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/frame/Localization.h"
#include "game/menus/PopupPage.h"

namespace plumwick {

class ParentPage : public PopupPage {
 public:
  void OnBack();
  void OnLanguage();
  void OnRate();
  void PuzzleModeSwitch(bool flag);
  // The easier drag mode (the puzzle magnet keeps its stored value).
  void UseMagnetSwitch(bool flag);

  static void Describe(engine::TypeDescription<ParentPage>& t) {
    t.Base<PopupPage>();
    t.Field("_languages", &ParentPage::_languages).Field("_disablePuzzleToggle", &ParentPage::_disablePuzzleToggle);
    t.Field("_easeModeToggle", &ParentPage::_easeModeToggle).Field("_languageFlag", &ParentPage::_languageFlag);
  }

 protected:
  void OnEnable() override;

 private:
  // One flag per language, indexed by the language's value.
  std::vector<engine::Ref<engine::Texture>> _languages =
      std::vector<engine::Ref<engine::Texture>>(static_cast<size_t>(Localization::Language::Count));
  engine::Ref<engine::Toggle> _disablePuzzleToggle;
  engine::Ref<engine::Toggle> _easeModeToggle;
  engine::Ref<engine::UiImage> _languageFlag;
};

}  // namespace plumwick
