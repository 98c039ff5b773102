// ActionChangeRenderLayer: moves a renderer to another sorting layer (by id) and order in layer,
// if a renderer is set; finishes at once.
// Scene-file fields: "delay", "_renderer", "_layer", "_order".
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "game/interactions/ActionBase.h"

namespace plumwick {

class ActionChangeRenderLayer : public ActionBase {
 public:
  static void Describe(engine::TypeDescription<ActionChangeRenderLayer>& t) {
    t.Base<ActionBase>()
        .Field("_renderer", &ActionChangeRenderLayer::_renderer)
        .Field("_layer", &ActionChangeRenderLayer::_layer)
        .Field("_order", &ActionChangeRenderLayer::_order);
  }

 protected:
  void DoAction() override;

 private:
  engine::Ref<engine::Renderer> _renderer;
  int32_t _layer = 0;
  int32_t _order = 0;
};

}  // namespace plumwick
