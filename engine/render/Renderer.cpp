#include "engine/render/Renderer.h"

#include "engine/core/ProjectSettings.h"

namespace engine {
namespace {
// The material of renderers that were given none.
Material& DefaultMaterial() {
  static Material material("Sprites/Default");
  return material;
}
}  // namespace

std::string Renderer::SortingLayerName() const { return SortingLayer::IDToName(_sortingLayerID); }

void Renderer::SetSortingLayerName(std::string name) { _sortingLayerID = SortingLayer::NameToID(name); }

Material* Renderer::SharedMaterial() const { return _sharedMaterial ? _sharedMaterial.Get() : &DefaultMaterial(); }

void Renderer::SetSharedMaterial(Material* material) {
  _sharedMaterial = material;
  _ownMaterial.reset();
}

Material* Renderer::GetMaterial() {
  if (!_ownMaterial) {
    _ownMaterial = std::make_unique<Material>(*SharedMaterial());
    _ownMaterial->SetName(SharedMaterial()->Name() + " (Instance)");
  }
  return _ownMaterial.get();
}

void Renderer::CopyRuntimeStateFrom(const Component& original, CloneContext&) {
  const auto& from = static_cast<const Renderer&>(original);
  _ownMaterial = from._ownMaterial ? std::make_unique<Material>(*from._ownMaterial) : nullptr;
}

}  // namespace engine
