// PopupPage: the base of every page of the menu's page window. A page opens itself through its
// window (on top of the history, or as its only page) and is shown and hidden by the window;
// the base shows a page by activating its scene object and hides it by deactivating it.
// Pages that do more when shown or hidden override Show / Hide and call the base first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/menus/PopupWindow.h"

namespace plumwick {

class PopupPage : public engine::Component {
 public:
  // Opens this page on top of the history.
  virtual void Open();
  // Opens this page as the only page of the history.
  virtual void OpenNew();
  // Returns to the page opened before this one.
  virtual void GoBack();
  // isNew: the page is being opened (false: it shows again because the page above it went back).
  virtual void Show(bool isNew);
  virtual void Hide();

  void SetParentWindow(PopupWindow* parent) { _parent = parent; }
  PopupWindow* ParentWindow() const { return _parent.Get(); }
  // This page is the window's current page.
  bool IsOpened() const;

  static void Describe(engine::TypeDescription<PopupPage>&) {}

 protected:
  // The window this page belongs to; opening a page without one is a content fault.
  PopupWindow& Window() const;

 private:
  engine::Ref<PopupWindow> _parent;
};

}  // namespace plumwick
