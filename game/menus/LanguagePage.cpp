#include "game/menus/LanguagePage.h"

#include "engine/core/Log.h"
#include "engine/ui/UiMethods.h"
#include "game/frame/Game.h"
#include "game/frame/Localization.h"

namespace plumwick {

void LanguagePage::OnChangeLanguage(int32_t lang) {
  ChangeLanguage(lang);
  GoBack();
}

void LanguagePage::ChangeLanguage(int32_t value) {
  using Language = Localization::Language;
  if (value < 0 || value >= static_cast<int32_t>(Language::Count)) {
    engine::Log::Warning("[LanguagePage] No language " + std::to_string(value));
    return;
  }
  // Loads the texts, saves the choice and relabels every text, hidden ones too; the language
  // already active changes nothing.
  Game::Localization()->ChangeLanguage(static_cast<Language>(value));
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::LanguagePage, "LanguagePage")
ENGINE_REGISTER_UI_METHOD(plumwick::LanguagePage, "OnChangeLanguage", &plumwick::LanguagePage::OnChangeLanguage)
