#include "game/menus/WhirlScrollBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/tween/Utils.h"

namespace plumwick {

void WhirlScrollBar::OnStart() {
  maxDistance = std::fabs(center->Position().x - side->Position().x);
  std::vector<engine::Transform*> items = Utils::GetChildrenInObject(content->Owner(), true);
  if (auto* first = items.empty() ? nullptr : dynamic_cast<engine::RectTransform*>(items.front()))
    defaultPosition = first->AnchoredPosition().y;
}

void WhirlScrollBar::OnUpdate() {
  const float centerX = center->Position().x;
  std::vector<engine::Transform*> items = Utils::GetChildrenInObject(content->Owner(), true);
  auto distance = [centerX](const engine::Transform* t) { return std::fabs(t->Position().x - centerX); };
  std::stable_sort(items.begin(), items.end(),
                   [&](const engine::Transform* a, const engine::Transform* b) { return distance(a) > distance(b); });
  for (engine::Transform* item : items) {
    // A side mark on the centre leaves every item at rest.
    const float k = maxDistance > 0 ? 1 - std::min(distance(item), maxDistance) / maxDistance : 0;
    const float scale = normalScale + (maxScale - normalScale) * k;
    item->SetLocalScale({scale, scale, 1});
    if (auto* rect = dynamic_cast<engine::RectTransform*>(item))
      rect->SetAnchoredPosition({rect->AnchoredPosition().x, defaultPosition + k * maxOffset});
    item->SetAsLastSibling();
  }
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::WhirlScrollBar, "WhirlScrollBar")
