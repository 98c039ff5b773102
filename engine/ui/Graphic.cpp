#include "engine/ui/Graphic.h"

namespace engine {

bool Graphic::Raycast(Vector2 worldPoint) const {
  if (!_raycastTarget || !IsActiveAndEnabled()) return false;
  const RectTransform* rt = GetRectTransform();
  return rt && rt->ContainsWorldPoint(worldPoint);
}

}  // namespace engine
