/*
 * Plays a graphics device from bookkeeping alone: textures, render targets and programs are map
 * entries, and neither pixels nor vertices are read. CreateRenderTarget builds on CreateTexture
 * and marks the texture as owned, and DestroyRenderTarget removes both. UploadQuads sets the quad
 * count that DrawQuads checks its range against, so an upload comes before the draws that use it.
 * Clear stores its colour with the bound target or the screen, and ReadPixels fills an image with
 * that colour.
 */
#include "engine/render/gpu/NullGpuDevice.h"

namespace engine {

std::unique_ptr<GpuDevice> CreateNullGpuDevice() { return std::make_unique<NullGpuDevice>(); }

GpuTexture NullGpuDevice::CreateTexture(int width, int height, SamplerState) {
  if (width <= 0 || height <= 0) throw GpuError("A texture needs a positive size");
  uint32_t id = nextId_++;
  textures_[id] = {width, height, false};
  return GpuTexture{id};
}

void NullGpuDevice::UpdateTexture(GpuTexture texture, RectInt r, const Color32*, int rowLength) {
  auto it = textures_.find(texture.id);
  if (it == textures_.end()) throw GpuError("Update of a texture that does not exist");
  const TextureInfo& t = it->second;
  if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > t.width || r.y + r.height > t.height ||
      rowLength < r.width)
    throw GpuError("Texture update outside the texture");
}

void NullGpuDevice::SetSampler(GpuTexture, SamplerState) {}

void NullGpuDevice::DestroyTexture(GpuTexture texture) {
  auto it = textures_.find(texture.id);
  // A render target's own texture stays: dropping it here would leave the target holding a handle
  // to nothing.
  if (it != textures_.end() && !it->second.ownedByTarget) textures_.erase(it);
}

GpuRenderTarget NullGpuDevice::CreateRenderTarget(int width, int height, SamplerState sampler) {
  GpuTexture texture = CreateTexture(width, height, sampler);
  textures_[texture.id].ownedByTarget = true;
  uint32_t id = nextId_++;
  targets_[id] = {texture};
  return GpuRenderTarget{id};
}

GpuTexture NullGpuDevice::RenderTargetTexture(GpuRenderTarget target) const {
  auto it = targets_.find(target.id);
  return it == targets_.end() ? GpuTexture{} : it->second.texture;
}

void NullGpuDevice::DestroyRenderTarget(GpuRenderTarget target) {
  auto it = targets_.find(target.id);
  if (it == targets_.end()) return;
  textures_.erase(it->second.texture.id);
  targets_.erase(it);
  // Clear writes through targets_[bound_.id], which would insert a new entry for the destroyed id
  // if bound_ still named it.
  if (bound_ == target) bound_ = {};
}

GpuProgram NullGpuDevice::CreateProgram(const ShaderProgramDesc& desc) {
  uint32_t id = nextId_++;
  programs_[id] = desc.properties.size();
  return GpuProgram{id};
}

void NullGpuDevice::DestroyProgram(GpuProgram program) { programs_.erase(program.id); }

void NullGpuDevice::BindTarget(GpuRenderTarget target, RectInt) {
  // An empty handle passes, since it stands for the screen.
  if (target && !targets_.count(target.id)) throw GpuError("Drawing into a render target that does not exist");
  bound_ = target;
}

void NullGpuDevice::Clear(Color color) {
  CountClear();
  if (bound_)
    targets_[bound_.id].clear = color;
  else
    screenClear_ = color;
}

void NullGpuDevice::UploadQuads(const QuadVertex*, size_t quadCount) { uploadedQuads_ = quadCount; }

void NullGpuDevice::DrawQuads(GpuProgram program, const Matrix4x4&, const ShaderValue*, size_t firstQuad,
                              size_t quadCount) {
  if (!programs_.count(program.id)) throw GpuError("Drawing with a program that does not exist");
  // With 10 quads uploaded, first 8 and count 3 reach 11 and throw, while first 8 and count 2
  // pass.
  if (firstQuad + quadCount > uploadedQuads_) throw GpuError("Drawing quads that were not uploaded");
  CountDrawCall();
  quadsDrawn_ += quadCount;
}

Image NullGpuDevice::ReadPixels(GpuRenderTarget target, RectInt region) {
  Color clear = screenClear_;
  if (target) {
    auto it = targets_.find(target.id);
    if (it == targets_.end()) throw GpuError("Reading a render target that does not exist");
    clear = it->second.clear;
  }
  // Only the size of the region matters here, as the whole target has one colour.
  return Image(region.width, region.height, Color32::FromColor(clear));
}

}  // namespace engine
