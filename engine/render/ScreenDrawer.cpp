/*
 * Keeps one process-wide list of raw drawer pointers, in which a drawer appears at most once, and
 * works out the drawing order on a copy.
 */
#include "engine/render/ScreenDrawer.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<ScreenDrawer*>& List() {
  static std::vector<ScreenDrawer*> drawers;
  return drawers;
}
}  // namespace

void ScreenDrawer::Register(ScreenDrawer* drawer) {
  auto& l = List();
  if (std::find(l.begin(), l.end(), drawer) == l.end()) l.push_back(drawer);
}

void ScreenDrawer::Unregister(ScreenDrawer* drawer) { std::erase(List(), drawer); }

// Sorting a copy leaves the list in registration order, and the list may change while a caller
// walks the result.
std::vector<ScreenDrawer*> ScreenDrawer::Drawers() {
  std::vector<ScreenDrawer*> out = List();
  std::stable_sort(out.begin(), out.end(),
                   [](ScreenDrawer* a, ScreenDrawer* b) { return a->ScreenDrawOrder() < b->ScreenDrawOrder(); });
  return out;
}

}  // namespace engine
