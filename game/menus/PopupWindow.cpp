/*
 * Drives a stack of pages whose last entry is the page on show. Opening hides the old top before
 * it pushes, and going back pops before it shows what lies beneath. The current page is read from
 * the stack on every call, so the order of hide, push and pop decides which page each step
 * reaches.
 */
#include "game/menus/PopupWindow.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/menus/PopupPage.h"

namespace plumwick {

void PopupWindow::OnCreate() {
  HideAllPages();
  if (!_pagesContainer) return;
  for (engine::Transform* child : _pagesContainer->Children())
    if (auto* page = child->Owner().GetComponent<PopupPage>()) page->SetParentWindow(this);
}

PopupPage* PopupWindow::CurrentPage() const {
  return _pagesHistory.empty() ? nullptr : _pagesHistory.back().Get();
}

std::vector<PopupPage*> PopupWindow::History() const {
  std::vector<PopupPage*> pages;
  for (const auto& page : _pagesHistory) pages.push_back(page.Get());
  return pages;
}

void PopupWindow::OpenPage(PopupPage* page) {
  if (page == CurrentPage()) return;
  if (PopupPage* current = CurrentPage()) current->Hide();
  _pagesHistory.emplace_back(page);
  page->Show(true);
}

void PopupWindow::OpenInitialPage(PopupPage* page) {
  // A page already on top gets no second Show; only the entries beneath it go, so A, B, C with C
  // asked for becomes just C.
  if (page == CurrentPage()) {
    ClearHistory();
    _pagesHistory.emplace_back(page);
    return;
  }
  if (PopupPage* current = CurrentPage()) current->Hide();
  ClearHistory();
  _pagesHistory.emplace_back(page);
  // The page is on the stack before Show runs, so after a logged exception it still counts as
  // current. OpenPage lets such an exception through to its caller.
  try {
    page->Show(true);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[PopupWindow] Exception while showing \"") + page->Owner().Name() + "\": " + e.what());
  }
}

void PopupWindow::GoBack() {
  PopupPage* current = CurrentPage();
  if (!current) throw std::logic_error("PopupWindow::GoBack without a current page");
  current->Hide();
  // Popped after Hide, so that CurrentPage now yields the page beneath: with A, B on the stack, B
  // is hidden and A shown again.
  _pagesHistory.pop_back();
  if (PopupPage* previous = CurrentPage()) {
    previous->Show(false);
  } else {
    ClearHistory();
    HideAllPages();
  }
}

void PopupWindow::CloseWindow() {
  ClearHistory();
  HideAllPages();
}

void PopupWindow::HideAllPages() {
  if (!_pagesContainer) return;
  for (engine::Transform* child : _pagesContainer->Children()) child->Owner().SetActive(false);
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::PopupWindow, "PopupWindow")
