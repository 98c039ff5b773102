// ActionChangeSpriteRenderLayer: gives one sprite the sorting layer and order of another, if both
// are set; finishes at once.
// Scene-file fields: "delay", "dstSprite", "srcLayer".
#pragma once

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/interactions/ActionBase.h"

namespace plumwick {

class ActionChangeSpriteRenderLayer : public ActionBase {
 public:
  engine::Ref<engine::SpriteRenderer> dstSprite;
  engine::Ref<engine::SpriteRenderer> srcLayer;

  static void Describe(engine::TypeDescription<ActionChangeSpriteRenderLayer>& t) {
    t.Base<ActionBase>()
        .Field("dstSprite", &ActionChangeSpriteRenderLayer::dstSprite)
        .Field("srcLayer", &ActionChangeSpriteRenderLayer::srcLayer);
  }

 protected:
  void DoAction() override;
};

}  // namespace plumwick
