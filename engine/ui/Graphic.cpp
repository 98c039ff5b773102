#include "engine/ui/Graphic.h"

namespace engine {

bool Graphic::Raycast(Vector2 screenPoint) const {
  if (!raycastTarget_ || !IsActiveAndEnabled()) return false;
  const RectTransform* rt = GetRectTransform();
  return rt && rt->ContainsWorldPoint(screenPoint);
}

}  // namespace engine
