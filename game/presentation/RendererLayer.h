// RendererLayer: keeps every renderer of its object in one sorting layer and order. When enabled
// it gathers the object's renderers (not its children's) and gives them all the first one's
// sorting layer and the order `_curOrder`; code (a dragged puzzle piece) changes the order later.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Renderer.h"

namespace plumwick {

class RendererLayer : public engine::Component {
 public:
  const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return _renderers; }
  // Refills the list with the object's renderers; `_curLayer` becomes the first one's sorting
  // layer name when there is one. Returns `_curLayer`.
  std::string GatherRenderers();
  // Sets sorting layer and order on every gathered renderer (the fields stay as they are).
  void UpdateLayer(const std::string& layer, int order);
  void UpdateLayerOrder(int order);

  static void Describe(engine::TypeDescription<RendererLayer>& t) {
    t.Field("_renderers", &RendererLayer::_renderers)
        .Field("_curLayer", &RendererLayer::_curLayer)
        .Field("_curOrder", &RendererLayer::_curOrder);
  }

 protected:
  void OnEnable() override;

 private:
  std::vector<engine::Ref<engine::Renderer>> _renderers;
  std::string _curLayer;
  int _curOrder = 0;
};

}  // namespace plumwick
