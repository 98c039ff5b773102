/*
 * Resolves which material a renderer uses: its own instance, the shared one, or a default common
 * to all renderers given none.
 */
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

std::string Renderer::SortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }

void Renderer::SetSortingLayerName(std::string name) { sortingLayerID_ = SortingLayer::NameToID(name); }

Material* Renderer::SharedMaterial() const { return sharedMaterial_ ? sharedMaterial_.Get() : &DefaultMaterial(); }

void Renderer::SetSharedMaterial(Material* material) {
  sharedMaterial_ = material;
  // Dropping the own instance lets the new shared material show; pointers from an earlier
  // GetMaterial() end here.
  ownMaterial_.reset();
}

Material* Renderer::GetMaterial() {
  if (!ownMaterial_) {
    // The copy is taken once, so later changes to the shared material don't reach it.
    ownMaterial_ = std::make_unique<Material>(*SharedMaterial());
    ownMaterial_->SetName(SharedMaterial()->Name() + " (Instance)");
  }
  return ownMaterial_.get();
}

void Renderer::CopyRuntimeStateFrom(const Component& original, CloneContext&) {
  const auto& from = static_cast<const Renderer&>(original);
  ownMaterial_ = from.ownMaterial_ ? std::make_unique<Material>(*from.ownMaterial_) : nullptr;
}

}  // namespace engine
