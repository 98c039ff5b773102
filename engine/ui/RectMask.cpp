/*
 * Computes a mask's clip rectangle from its four world corners, or a default one without a rect
 * transform.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiDrawContext.h"

namespace engine {

Rect RectMask::ScreenRect() const {
  const RectTransform* rt = RectTransform::Of(Owner());
  if (!rt) return {};
  auto corners = rt->GetWorldCorners();
  return BoundsOf(corners.data(), 4);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::RectMask, "RectMask")
