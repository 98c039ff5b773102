// ParentPage: the parents' settings behind the hold button — skip the puzzle phase, fewer and
// bigger puzzle pieces, the easier drag mode, music and sounds, the house adverts, the current
// language (its flag) with the way to the language page, rating the game on its store page, and
// back. Each time it becomes visible it shows the saved settings.
//
// Notes
// - A switch that changes a setting saves the game data at once, so a parent who flips one and
//   closes the game keeps it. Showing the saved value again (the page opening) writes nothing.
// - The music and sound switches are heard at once, the sounds playing included.
// - The rating link is offered only where the platform can open it (a store platform): on the
//   desktop and the browser page its row is hidden.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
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
  // On: the puzzle deals its small packs of fewer, bigger pieces (the saved smallPuzzle).
  void BigPiecesSwitch(bool flag);
  // On: house adverts may be shown between levels; off: never.
  void AdvertsSwitch(bool flag);
  void MusicSwitch(bool flag);
  void SoundsSwitch(bool flag);

  static void Describe(engine::TypeDescription<ParentPage>& t) {
    t.Base<PopupPage>();
    t.Field("_languages", &ParentPage::_languages).Field("_disablePuzzleToggle", &ParentPage::_disablePuzzleToggle);
    t.Field("_easeModeToggle", &ParentPage::_easeModeToggle).Field("_languageFlag", &ParentPage::_languageFlag);
    t.Field("_bigPiecesToggle", &ParentPage::_bigPiecesToggle).Field("_advertsToggle", &ParentPage::_advertsToggle);
    t.Field("_musicToggle", &ParentPage::_musicToggle).Field("_soundsToggle", &ParentPage::_soundsToggle);
    t.Field("_rateRow", &ParentPage::_rateRow);
  }

 protected:
  void OnEnable() override;

 private:
  // Sets a saved switch and saves, unless it already has that value.
  static void Store(bool& setting, bool flag, const char* name);

  // One flag per language, indexed by the language's value.
  std::vector<engine::Ref<engine::Texture>> _languages =
      std::vector<engine::Ref<engine::Texture>>(static_cast<size_t>(Localization::Language::Count));
  engine::Ref<engine::Toggle> _disablePuzzleToggle;
  engine::Ref<engine::Toggle> _easeModeToggle;
  engine::Ref<engine::UiImage> _languageFlag;
  engine::Ref<engine::Toggle> _bigPiecesToggle;
  engine::Ref<engine::Toggle> _advertsToggle;
  engine::Ref<engine::Toggle> _musicToggle;
  engine::Ref<engine::Toggle> _soundsToggle;
  engine::Ref<engine::Transform> _rateRow;
};

}  // namespace plumwick
