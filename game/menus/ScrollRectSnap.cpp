/*
 * Measures a normalized snap point for each content item once at the start, then pulls the scroll
 * position towards the nearest point on every update. The drag handlers switch the pull off and on
 * through LerpH and LerpV, which both start false, so nothing settles before the first drag has
 * ended. The flags stay set on arrival, so the pull lasts until the next drag.
 */
#include "game/menus/ScrollRectSnap.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace plumwick {

void ScrollRectSnap::OnStart() {
  scroll = Owner().GetComponent<engine::ScrollRect>();
  // Cleared before the early return, so a view without content has no points; the update then
  // targets the current position and stays put.
  points.clear();
  if (!scroll || !scroll->Content()) return;
  engine::RectTransform* content = scroll->Content();
  // The item's x, less half the view, is divided by the scrollable width: x 500 in a view of 400
  // with content 1200 gives (500 - 200) / 800 = 0.375.
  const float v = engine::RectTransform::Ensure(Owner()).SizeDelta().x;
  const float c = content->SizeDelta().x;
  for (engine::Transform* child : content->Children()) {
    auto* item = dynamic_cast<engine::RectTransform*>(child);
    const float x = item ? item->AnchoredPosition().x : child->LocalPosition().x;
    // Content no wider than the view cannot scroll: every item sits at the start.
    points.push_back(c > v ? (x - v * 0.5f) / (c - v) : 0.0f);
  }
}

void ScrollRectSnap::OnBeginDrag(const engine::PointerEventData&) { LerpH = LerpV = false; }
void ScrollRectSnap::OnEndDrag(const engine::PointerEventData&) { LerpH = LerpV = true; }

void ScrollRectSnap::OnUpdate() {
  if (!scroll) return;
  // With smoothing 10, elasticity 0.1 and a frame of 0.02 s the step is 0.02, so each frame covers
  // 2% of the distance left.
  const float step = snapSmoothing * scroll->Elasticity() * engine::Time::DeltaTime();
  if (LerpH && snapInH && std::fabs(scroll->Velocity().x) < velocityThreshold.x) {
    targetH = points.empty() ? scroll->HorizontalNormalizedPosition()
                             : points[FindNearest(scroll->HorizontalNormalizedPosition(), points)];
    scroll->SetHorizontalNormalizedPosition(engine::Lerp(scroll->HorizontalNormalizedPosition(), targetH, step));
  }
  // The vertical test takes the signed velocity.
  if (LerpV && snapInV && scroll->Velocity().y < velocityThreshold.y) {
    targetV = points.empty() ? scroll->VerticalNormalizedPosition()
                             : points[FindNearest(scroll->VerticalNormalizedPosition(), points)];
    scroll->SetVerticalNormalizedPosition(engine::Lerp(scroll->VerticalNormalizedPosition(), targetV, step));
  }
}

int32_t ScrollRectSnap::FindNearest(float f, const std::vector<float>& array) {
  int32_t nearest = 0;
  float best = 0;
  for (size_t i = 0; i < array.size(); ++i) {
    const float d = std::fabs(f - array[i]);
    if (i == 0 || d < best) {
      best = d;
      nearest = static_cast<int32_t>(i);
    }
  }
  return nearest;
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::ScrollRectSnap, "ScrollRectSnap")
