// PopupWindow: the menu's page window. It shows one page at a time and keeps the pages opened as
// a history stack, so that going back returns to the page that was open before.
//
// Notes
// - Each page is a direct child of _pagesContainer; when the window is created it hides them all
//   and tells every page its window, before anything can open a page.
// - Opening the current page again changes nothing; going back from the last page leaves the
//   window empty with every page hidden.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace plumwick {

class PopupPage;

class PopupWindow : public engine::Component {
 public:
  PopupPage* CurrentPage() const;
  bool Opened() const { return !_pagesHistory.empty(); }
  bool HasPrevPage() const { return _pagesHistory.size() > 1; }
  // The pages of the history, the first opened first (the current page last).
  std::vector<PopupPage*> History() const;

  // Pushes a page and shows it, hiding the one below.
  void OpenPage(PopupPage* page);
  // Makes a page the only one of the history.
  void OpenInitialPage(PopupPage* page);
  // Pops the current page and shows the one below it again; there must be a current page.
  void GoBack();
  void CloseWindow();
  void HideAllPages();
  void ClearHistory() { _pagesHistory.clear(); }
  // The pages' parent, as the scene editor sets it (tests build windows in code).
  void SetPagesContainerForTests(engine::Transform* container) { _pagesContainer = container; }

  static void Describe(engine::TypeDescription<PopupWindow>& t) { t.Field("_pagesContainer", &PopupWindow::_pagesContainer); }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::Transform> _pagesContainer;
  std::vector<engine::Ref<PopupPage>> _pagesHistory;  // a stack: the current page on top (last)
};

}  // namespace plumwick
