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
  const std::vector<engine::Transform*> inOrder = Utils::GetChildrenInObject(content->Owner(), true);
  std::vector<engine::Transform*> items = inOrder;
  auto distance = [centerX](const engine::Transform* t) { return std::fabs(t->Position().x - centerX); };
  std::stable_sort(items.begin(), items.end(),
                   [&](const engine::Transform* a, const engine::Transform* b) { return distance(a) > distance(b); });
  // Icons already drawn farthest first keep their places (the sort kept them in that order).
  const bool reorder = items != inOrder;
  for (engine::Transform* item : items) {
    // A side mark on the centre leaves every item at rest.
    const float k = maxDistance > 0 ? 1 - std::min(distance(item), maxDistance) / maxDistance : 0;
    const float scale = normalScale + (maxScale - normalScale) * k;
    // What is already so is left alone: a strip at rest then moves nothing below it.
    const engine::Vector3 scaled{scale, scale, 1};
    if (!(item->LocalScale() == scaled)) item->SetLocalScale(scaled);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(item)) {
      const engine::Vector2 at = rect->AnchoredPosition();
      const engine::Vector2 raised{at.x, defaultPosition + k * maxOffset};
      if (!(at == raised)) rect->SetAnchoredPosition(raised);
    }
    if (reorder) item->SetAsLastSibling();
  }
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::WhirlScrollBar, "WhirlScrollBar")
