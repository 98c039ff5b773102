#include "game/interactions/ActionChangeRenderLayer.h"

namespace plumwick {

void ActionChangeRenderLayer::DoAction() {
  if (_renderer) {
    _renderer->SetSortingLayerID(_layer);
    _renderer->SetSortingOrder(_order);
  }
  // Outside the check, so that the run ends even without a renderer.
  Finish(0);
}

ENGINE_REGISTER_COMPONENT(ActionChangeRenderLayer, "ActionChangeRenderLayer")

}  // namespace plumwick
