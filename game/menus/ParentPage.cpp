#include "game/menus/ParentPage.h"

#include "engine/services/LinkOpener.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiMethods.h"
#include "game/audio/SoundSettings.h"
#include "game/frame/Game.h"
#include "game/frame/UserPref.h"
#include "game/menus/ChooseLevelPage.h"
#include "game/menus/MenuRoot.h"
#include "game/services/Analytics.h"

namespace plumwick {

void ParentPage::OnEnable() {
  SaveData& data = Game::UserPref()->Data();
  // A language not chosen yet (or unknown) shows the flag the page was made with.
  if (data.curLang >= 0 && static_cast<size_t>(data.curLang) < _languages.size() && _languageFlag)
    _languageFlag->SetTexture(_languages[static_cast<size_t>(data.curLang)].Get());
  if (_disablePuzzleToggle) _disablePuzzleToggle->SetIsOn(data.skipPuzzle);
  if (_easeModeToggle) _easeModeToggle->SetIsOn(data.liteDrag);
  if (_bigPiecesToggle) _bigPiecesToggle->SetIsOn(data.smallPuzzle);
  if (_advertsToggle) _advertsToggle->SetIsOn(data.showAdverts);
  if (_musicToggle) _musicToggle->SetIsOn(data.musicOn);
  if (_soundsToggle) _soundsToggle->SetIsOn(data.soundsOn);
  if (_rateRow) _rateRow->Owner().SetActive(engine::LinkOpener::CanServe(ChooseLevelPage::StorePageLink()));
}

void ParentPage::Store(bool& setting, bool flag, const char* name) {
  if (setting == flag) return;
  setting = flag;
  Game::UserPref()->Save();
  engine::Log::Info(std::string("[ParentPage] ") + name + (flag ? " on" : " off") + ", saved");
}

void ParentPage::OnBack() { GoBack(); }
void ParentPage::OnLanguage() { Game::MenuRoot()->Pages()->Language()->Open(); }

void ParentPage::OnRate() {
  // The event is logged before the link opens, as that can take the player out of the game;
  // without analytics the link still opens.
  if (Analytics* analytics = Game::Analytics()) analytics->LogEvent("Marketing", "Rate Us", "", 0);
  engine::LinkOpener::Open(ChooseLevelPage::StorePageLink());
}

void ParentPage::PuzzleModeSwitch(bool flag) { Store(Game::UserPref()->Data().skipPuzzle, flag, "skipPuzzle"); }
void ParentPage::UseMagnetSwitch(bool flag) { Store(Game::UserPref()->Data().liteDrag, flag, "liteDrag"); }
void ParentPage::BigPiecesSwitch(bool flag) { Store(Game::UserPref()->Data().smallPuzzle, flag, "smallPuzzle"); }
void ParentPage::AdvertsSwitch(bool flag) { Store(Game::UserPref()->Data().showAdverts, flag, "showAdverts"); }

void ParentPage::MusicSwitch(bool flag) {
  Store(Game::UserPref()->Data().musicOn, flag, "musicOn");
  SoundSettings::Apply(Game::UserPref()->Data());
}

void ParentPage::SoundsSwitch(bool flag) {
  Store(Game::UserPref()->Data().soundsOn, flag, "soundsOn");
  SoundSettings::Apply(Game::UserPref()->Data());
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::ParentPage, "ParentPage")
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "OnBack", &plumwick::ParentPage::OnBack)
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "OnLanguage", &plumwick::ParentPage::OnLanguage)
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "OnRate", &plumwick::ParentPage::OnRate)
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "PuzzleModeSwitch", &plumwick::ParentPage::PuzzleModeSwitch)
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "UseMagnetSwitch", &plumwick::ParentPage::UseMagnetSwitch)
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "BigPiecesSwitch", &plumwick::ParentPage::BigPiecesSwitch)
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "AdvertsSwitch", &plumwick::ParentPage::AdvertsSwitch)
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "MusicSwitch", &plumwick::ParentPage::MusicSwitch)
ENGINE_REGISTER_UI_METHOD(plumwick::ParentPage, "SoundsSwitch", &plumwick::ParentPage::SoundsSwitch)
