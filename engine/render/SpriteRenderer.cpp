#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/QuadRenderer.h"

namespace engine {

Quad SpriteRenderer::MakeQuad() const {
  const Sprite* sprite = _sprite.Get();
  if (!sprite) return {};
  Vector2 pivot = sprite->Pivot();
  Rect uv = sprite->TextureRect();
  // Mirroring about the pivot: the pivot moves to the other side and the texture runs backwards.
  if (_flipX) {
    pivot.x = 1 - pivot.x;
    uv = {uv.xMax(), uv.y, -uv.width, uv.height};
  }
  if (_flipY) {
    pivot.y = 1 - pivot.y;
    uv = {uv.x, uv.yMax(), uv.width, -uv.height};
  }
  Quad q = Quad::FromMatrix(GetTransform().LocalToWorldMatrix(), sprite->Size(), pivot);
  q.uv = uv;
  q.color = _color;
  q.material = DrawingMaterial();
  q.texture = sprite->GetTexture();
  return q;
}

Rect SpriteRenderer::WorldBounds() const {
  if (!_sprite) return {};
  Quad q = MakeQuad();
  float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
  for (const Vector3& c : q.corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::Draw(QuadRenderer& out) {
  if (!_sprite) return;
  out.Submit(MakeQuad());
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::SpriteRenderer, "SpriteRenderer")
