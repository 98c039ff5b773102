/*
 * Shows the saved settings on the parents' page and writes switch changes straight into the shared
 * save record, while its buttons lead back, to the languages or to the store page.
 */
#include "game/menus/ParentPage.h"

#include "engine/services/LinkOpener.h"
#include "engine/ui/UiMethods.h"
#include "game/frame/Game.h"
#include "game/frame/UserPref.h"
#include "game/menus/ChooseLevelPage.h"
#include "game/menus/MenuRoot.h"
#include "game/services/Analytics.h"

namespace plumwick {

void ParentPage::OnEnable() {
  // A reference to the live record, the same one that the switch handlers below change.
  SaveData& data = Game::UserPref()->Data();
  // A language not chosen yet (or unknown) shows the flag the page was made with.
  if (data.curLang >= 0 && static_cast<size_t>(data.curLang) < _languages.size() && _languageFlag)
    _languageFlag->SetTexture(_languages[static_cast<size_t>(data.curLang)].Get());
  if (_disablePuzzleToggle) _disablePuzzleToggle->SetIsOn(data.skipPuzzle);
  if (_easeModeToggle) _easeModeToggle->SetIsOn(data.liteDrag);
}

void ParentPage::OnBack() { GoBack(); }
void ParentPage::OnLanguage() { Game::MenuRoot()->Pages()->Language()->Open(); }

void ParentPage::OnRate() {
  // The event is logged before the link opens, as that can take the player out of the game;
  // without analytics the link still opens.
  if (Analytics* analytics = Game::Analytics()) analytics->LogEvent("Marketing", "Rate Us", "", 0);
  engine::LinkOpener::Open(ChooseLevelPage::StorePageLink());
}

// The chooser page's switch changes this same flag, and both pages set their toggles from it when
// shown, so the two agree.
void ParentPage::PuzzleModeSwitch(bool flag) { Game::UserPref()->Data().skipPuzzle = flag; }
void ParentPage::UseMagnetSwitch(bool flag) { Game::UserPref()->Data().liteDrag = flag; }

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::ParentPage, "ParentPage")
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "OnBack", &plumwick::ParentPage::OnBack)
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "OnLanguage", &plumwick::ParentPage::OnLanguage)
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "OnRate", &plumwick::ParentPage::OnRate)
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "PuzzleModeSwitch", &plumwick::ParentPage::PuzzleModeSwitch)
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "UseMagnetSwitch", &plumwick::ParentPage::UseMagnetSwitch)
