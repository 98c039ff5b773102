// LanguagePage: one flag button per language. Choosing one applies the language at once to every
// text of the interface (hidden pages included), saves the choice and returns to the parents'
// page; choosing the language already active only returns.
#pragma once

#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "game/menus/PopupPage.h"

namespace plumwick {

class LanguagePage : public PopupPage {
 public:
  // Bound to each flag button, with the language's value as the argument.
  void OnChangeLanguage(int32_t lang);
  void ChangeLanguage(int32_t value);

  static void Describe(engine::TypeDescription<LanguagePage>& t) { t.Base<PopupPage>(); }
};

}  // namespace plumwick
