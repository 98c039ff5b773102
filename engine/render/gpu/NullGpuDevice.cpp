#include "engine/render/gpu/NullGpuDevice.h"

namespace engine {

std::unique_ptr<GpuDevice> CreateNullGpuDevice() { return std::make_unique<NullGpuDevice>(); }

GpuTexture NullGpuDevice::CreateTexture(int width, int height, SamplerState) {
  if (width <= 0 || height <= 0) throw GpuError("A texture needs a positive size");
  uint32_t id = _nextId++;
  _textures[id] = {width, height, false};
  return GpuTexture{id};
}

void NullGpuDevice::UpdateTexture(GpuTexture texture, RectInt r, const Color32*, int rowLength) {
  auto it = _textures.find(texture.id);
  if (it == _textures.end()) throw GpuError("Update of a texture that does not exist");
  const TextureInfo& t = it->second;
  if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > t.width || r.y + r.height > t.height ||
      rowLength < r.width)
    throw GpuError("Texture update outside the texture");
}

void NullGpuDevice::SetSampler(GpuTexture, SamplerState) {}

void NullGpuDevice::DestroyTexture(GpuTexture texture) {
  auto it = _textures.find(texture.id);
  if (it != _textures.end() && !it->second.ownedByTarget) _textures.erase(it);
}

GpuRenderTarget NullGpuDevice::CreateRenderTarget(int width, int height, SamplerState sampler) {
  GpuTexture texture = CreateTexture(width, height, sampler);
  _textures[texture.id].ownedByTarget = true;
  uint32_t id = _nextId++;
  _targets[id] = {texture};
  return GpuRenderTarget{id};
}

GpuTexture NullGpuDevice::RenderTargetTexture(GpuRenderTarget target) const {
  auto it = _targets.find(target.id);
  return it == _targets.end() ? GpuTexture{} : it->second.texture;
}

void NullGpuDevice::DestroyRenderTarget(GpuRenderTarget target) {
  auto it = _targets.find(target.id);
  if (it == _targets.end()) return;
  _textures.erase(it->second.texture.id);
  _targets.erase(it);
  if (_bound == target) _bound = {};
}

GpuProgram NullGpuDevice::CreateProgram(const ShaderProgramDesc& desc) {
  uint32_t id = _nextId++;
  _programs[id] = desc.properties.size();
  return GpuProgram{id};
}

void NullGpuDevice::DestroyProgram(GpuProgram program) { _programs.erase(program.id); }

void NullGpuDevice::BindTarget(GpuRenderTarget target, RectInt) {
  if (target && !_targets.count(target.id)) throw GpuError("Drawing into a render target that does not exist");
  _bound = target;
}

void NullGpuDevice::Clear(Color color) {
  CountClear();
  if (_bound)
    _targets[_bound.id].clear = color;
  else
    _screenClear = color;
}

void NullGpuDevice::UploadQuads(const QuadVertex*, size_t quadCount) { _uploadedQuads = quadCount; }

void NullGpuDevice::DrawQuads(GpuProgram program, const Matrix4x4&, const ShaderValue*, size_t firstQuad,
                              size_t quadCount) {
  if (!_programs.count(program.id)) throw GpuError("Drawing with a program that does not exist");
  if (firstQuad + quadCount > _uploadedQuads) throw GpuError("Drawing quads that were not uploaded");
  CountDrawCall();
  _quadsDrawn += quadCount;
}

Image NullGpuDevice::ReadPixels(GpuRenderTarget target, RectInt region) {
  Color clear = _screenClear;
  if (target) {
    auto it = _targets.find(target.id);
    if (it == _targets.end()) throw GpuError("Reading a render target that does not exist");
    clear = it->second.clear;
  }
  return Image(region.width, region.height, Color32::FromColor(clear));
}

}  // namespace engine
