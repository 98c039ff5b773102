/*
 * Passes page requests to the owning window, which keeps the history, and supplies the basic
 * showing and hiding by switching the page's scene object on and off.
 */
#include "game/menus/PopupPage.h"

#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiMethods.h"
#include "game/menus/PopupWindow.h"

namespace plumwick {

PopupWindow& PopupPage::Window() const {
  // Open, OpenNew and GoBack all pass through here, so a page without a window fails with its name
  // in the message.
  if (!_parent) throw std::logic_error("The page \"" + Owner().Name() + "\" belongs to no page window");
  return *_parent;
}

void PopupPage::Open() { Window().OpenPage(this); }
void PopupPage::OpenNew() { Window().OpenInitialPage(this); }
void PopupPage::GoBack() { Window().GoBack(); }
void PopupPage::Show(bool /*isNew*/) { Owner().SetActive(true); }
void PopupPage::Hide() { Owner().SetActive(false); }

// Tests the parent directly instead of calling Window(), so a page without a window answers false
// and does not throw.
bool PopupPage::IsOpened() const { return _parent && _parent->CurrentPage() == this; }

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::PopupPage, "PopupPage")
ENGINE_REGISTER_UI_METHOD(plumwick::PopupPage, "Open", &plumwick::PopupPage::Open)
ENGINE_REGISTER_UI_METHOD(plumwick::PopupPage, "OpenNew", &plumwick::PopupPage::OpenNew)
ENGINE_REGISTER_UI_METHOD(plumwick::PopupPage, "GoBack", &plumwick::PopupPage::GoBack)
