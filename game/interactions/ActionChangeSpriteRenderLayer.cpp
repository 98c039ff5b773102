#include "game/interactions/ActionChangeSpriteRenderLayer.h"

namespace plumwick {

void ActionChangeSpriteRenderLayer::DoAction() {
  if (dstSprite && srcLayer) {
    // Copied once: later changes to srcLayer do not carry over.
    dstSprite->SetSortingLayerName(srcLayer->SortingLayerName());
    dstSprite->SetSortingOrder(srcLayer->SortingOrder());
  }
  Finish(0);
}

ENGINE_REGISTER_COMPONENT(ActionChangeSpriteRenderLayer, "ActionChangeSpriteRenderLayer")

}  // namespace plumwick
