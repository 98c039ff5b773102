#include "game/presentation/TiledSprite.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace plumwick {

void TiledSprite::OnCreate() {
  if (!_renderer) _renderer = GetComponent<engine::Renderer>();
}

void TiledSprite::OnUpdate() {
  if (!_renderer) return;
  engine::Material* material = _renderer->SharedMaterial();
  // Starting from the present value keeps an axis that is not tiled: world scale (3, 2) with
  // _tileY off changes x alone.
  engine::Vector2 scale = material->MainTextureScale();
  const engine::Vector3 world = GetTransform().LossyScale();
  if (_tileX) scale.x = world.x;
  if (_tileY) scale.y = world.y;
  if (scale != material->MainTextureScale()) material->SetMainTextureScale(scale);
}

ENGINE_REGISTER_COMPONENT(TiledSprite, "TiledSprite")

}  // namespace plumwick
