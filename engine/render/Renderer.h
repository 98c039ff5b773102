// Renderer: the base of every component that draws in the world — its sorting layer and order
// in layer, and its material: the shared one, or the renderer's own instance.
//
// Notes
// - Drawing order among renderers seen by one camera: the sorting layer's place in the drawing
//   order (content/project.json), then the order in layer, then creation order.
// - GetMaterial() makes the renderer's own copy of the shared material on first use; changing it
//   changes this renderer only. SharedMaterial() is the one other renderers may share.
// - A clone gets its own copy of the original's own instance (a tinted or faded object's clone
//   looks the same and can be changed apart from it).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Material.h"

namespace engine {

class QuadRenderer;

class Renderer : public Component {
 public:
  int SortingLayerID() const { return _sortingLayerID; }
  void SetSortingLayerID(int id) { _sortingLayerID = id; }
  std::string SortingLayerName() const;
  void SetSortingLayerName(std::string name);
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  Material* SharedMaterial() const;
  void SetSharedMaterial(Material* material);
  // The renderer's own instance (made from the shared material on first use).
  Material* GetMaterial();
  bool HasOwnMaterial() const { return _ownMaterial != nullptr; }
  // What it draws with: its own instance when it has one, else the shared material.
  const Material* DrawingMaterial() const { return _ownMaterial ? _ownMaterial.get() : SharedMaterial(); }

  // Queues the renderer's quads, in its own drawing order, for a camera.
  virtual void Draw(QuadRenderer& out) = 0;

  // Subclasses include these fields with t.Base<Renderer>().
  static void Describe(TypeDescription<Renderer>& t) {
    t.Property("sortingLayerName", &Renderer::SortingLayerName, &Renderer::SetSortingLayerName);
    t.Field("sortingOrder", &Renderer::_sortingOrder);
    t.Field("material", &Renderer::_sharedMaterial);
  }

 protected:
  void CopyRuntimeStateFrom(const Component& original, CloneContext& ctx) override;

  Ref<Material> _sharedMaterial;
  std::unique_ptr<Material> _ownMaterial;
  int _sortingLayerID = 0;
  int _sortingOrder = 0;
};

}  // namespace engine
