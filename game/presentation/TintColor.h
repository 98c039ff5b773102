// TintColor: tints its renderer's own material every frame — the main colour `_tint` and the
// colour property "_Black" `_black` (the colour the shader maps the picture's dark parts to).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace plumwick {

class TintColor : public engine::Component {
 public:
  static void Describe(engine::TypeDescription<TintColor>& t) {
    t.Field("_tint", &TintColor::_tint).Field("_black", &TintColor::_black).Field("_renderer", &TintColor::_renderer);
  }

 protected:
  void OnUpdate() override;

 private:
  engine::Color _tint = engine::Color::White();
  engine::Color _black = engine::Color::Black();
  engine::Ref<engine::Renderer> _renderer;
  int _blackColorId = 0;
};

}  // namespace plumwick
