// TiledSprite: makes its renderer's texture repeat once per world unit of the object's scale,
// along x and/or y, by writing the world scale into the main texture scale of the renderer's
// shared material every frame. Every object sharing that material tiles alike; the texture needs
// the repeat wrap mode (a sprite setting) for the copies to show.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Renderer.h"

namespace plumwick {

class TiledSprite : public engine::Component {
 public:
  static void Describe(engine::TypeDescription<TiledSprite>& t) {
    t.Field("_tileX", &TiledSprite::_tileX).Field("_tileY", &TiledSprite::_tileY).Field("_renderer", &TiledSprite::_renderer);
  }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  bool _tileX = true;
  bool _tileY = true;
  engine::Ref<engine::Renderer> _renderer;
};

}  // namespace plumwick
