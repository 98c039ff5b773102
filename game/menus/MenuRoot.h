// MenuRoot: the root of the menu scene. When the scene is created it registers itself with the
// locator, opens the level chooser and starts the menu music; from its first frame the
// application's current state is the menu. Other menu components reach the pages through it.
//
// The scene lists it after the page window, so that the pages know their window when it opens one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/menus/MainMenuPages.h"

namespace plumwick {

class MenuRoot : public engine::Component {
 public:
  MainMenuPages* Pages() const { return _pages.Get(); }

  static void Describe(engine::TypeDescription<MenuRoot>& t) { t.Field("_pages", &MenuRoot::_pages); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Ref<MainMenuPages> _pages;
};

}  // namespace plumwick
