// MainMenuPages: the menu scene's page window and its three pages, as the scene wires them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/menus/ChooseLevelPage.h"
#include "game/menus/LanguagePage.h"
#include "game/menus/ParentPage.h"
#include "game/menus/PopupWindow.h"

namespace plumwick {

// Holds references and no logic of its own: menu code gets here through MenuRoot::Pages() and then
// calls the page it wants. MenuRoot checks the chooser for null before opening it, but LevelIcon,
// ParentPage and ParentsButton use their pages unchecked, so the scene has to fill in those
// references.
class MainMenuPages : public engine::Component {
 public:
  PopupWindow* Window() const { return _window.Get(); }
  ChooseLevelPage* ChooseLevel() const { return _chooseLevelPage.Get(); }
  ParentPage* Parent() const { return _parentPage.Get(); }
  LanguagePage* Language() const { return _languagePage.Get(); }

  // Each string names its field separately from the member, so renaming a member does not change
  // it.
  static void Describe(engine::TypeDescription<MainMenuPages>& t) {
    t.Field("_window", &MainMenuPages::_window).Field("_chooseLevelPage", &MainMenuPages::_chooseLevelPage);
    t.Field("_parentPage", &MainMenuPages::_parentPage).Field("_languagePage", &MainMenuPages::_languagePage);
  }

 private:
  engine::Ref<PopupWindow> _window;
  engine::Ref<ChooseLevelPage> _chooseLevelPage;
  engine::Ref<ParentPage> _parentPage;
  engine::Ref<LanguagePage> _languagePage;
};

}  // namespace plumwick
