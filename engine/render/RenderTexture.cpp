#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) : Texture(width, height) {
  SetName("RenderTexture " + std::to_string(width) + "x" + std::to_string(height));
}

RenderTexture::~RenderTexture() {
  // The colour texture belongs to the target: free both here, before ~Texture looks at _gpu.
  if (_target.DeviceAlive()) _target.device->DestroyRenderTarget(_target.handle);
  _gpu.Forget();
}

GpuRenderTarget RenderTexture::GpuTargetFor(GpuDevice& device) {
  if (_target.On(device)) return _target.handle;
  if (_target.DeviceAlive()) _target.device->DestroyRenderTarget(_target.handle);
  _target.Set(device, device.CreateRenderTarget(_width, _height, _sampler));
  _gpu.Set(device, device.RenderTargetTexture(_target.handle));
  // Pixels written and applied on the CPU before the target existed are its first contents.
  if (_appliedWithoutGpu) {
    RectInt pending = _changed;
    _changed = {0, 0, _width, _height};
    UploadChanged();
    _changed = pending;
    _appliedWithoutGpu = false;
  }
  _drawnSinceRead = false;
  return _target.handle;
}

GpuTexture RenderTexture::GpuTextureFor(GpuDevice& device) {
  GpuTargetFor(device);
  return _gpu.handle;
}

void RenderTexture::SyncPixelsFromGpu() const {
  if (!_drawnSinceRead || !_target.DeviceAlive()) return;
  _drawnSinceRead = false;
  _pixels = _target.device->ReadPixels(_target.handle, {0, 0, _width, _height});
}

Ref<RenderTexture> RenderTexture::GetTemporary(int width, int height) {
  return RenderTexturePool::Shared().Get(width, height);
}

void RenderTexture::ReleaseTemporary(const Ref<RenderTexture>& texture) { RenderTexturePool::Shared().Release(texture); }

void RenderTexture::TrimTemporary() { RenderTexturePool::Shared().Trim(); }

RenderTexturePool& RenderTexturePool::Shared() {
  static RenderTexturePool pool;
  return pool;
}

Ref<RenderTexture> RenderTexturePool::Get(int width, int height) {
  for (Entry& e : _entries) {
    if (!e.inUse && e.texture->Width() == width && e.texture->Height() == height) {
      e.inUse = true;
      return Ref<RenderTexture>(e.texture.get());
    }
  }
  _entries.push_back({std::make_unique<RenderTexture>(width, height), true});
  return Ref<RenderTexture>(_entries.back().texture.get());
}

void RenderTexturePool::Release(const Ref<RenderTexture>& texture) {
  RenderTexture* t = texture.Get();
  auto it = std::find_if(_entries.begin(), _entries.end(), [t](const Entry& e) { return e.texture.get() == t; });
  if (!t || it == _entries.end() || !it->inUse) {
    Log::Warning("RenderTexturePool: released a texture that is not a temporary texture in use");
    return;
  }
  it->inUse = false;
}

void RenderTexturePool::Trim() {
  std::erase_if(_entries, [](const Entry& e) { return !e.inUse; });
}

size_t RenderTexturePool::InUseCount() const {
  return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.inUse; }));
}

size_t RenderTexturePool::FreeCount() const { return _entries.size() - InUseCount(); }

}  // namespace engine
