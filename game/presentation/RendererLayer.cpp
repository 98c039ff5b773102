#include "game/presentation/RendererLayer.h"

#include "engine/core/SceneObject.h"

namespace plumwick {

std::string RendererLayer::GatherRenderers() {
  _renderers.clear();
  for (engine::Renderer* r : Owner().GetComponents<engine::Renderer>()) _renderers.emplace_back(r);
  if (!_renderers.empty()) _curLayer = _renderers.front()->SortingLayerName();
  return _curLayer;
}

void RendererLayer::UpdateLayer(const std::string& layer, int order) {
  for (auto& r : _renderers)
    if (r) {
      r->SetSortingLayerName(layer);
      r->SetSortingOrder(order);
    }
}

void RendererLayer::UpdateLayerOrder(int order) {
  for (auto& r : _renderers)
    if (r) r->SetSortingOrder(order);
}

void RendererLayer::OnEnable() {
  GatherRenderers();
  // Must follow the gathering, which refreshes the list and _curLayer. UpdateLayerOrder stores
  // nothing, so enabling again brings _curOrder back.
  UpdateLayer(_curLayer, _curOrder);
}

ENGINE_REGISTER_COMPONENT(RendererLayer, "RendererLayer")

}  // namespace plumwick
