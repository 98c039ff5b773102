/*
 * Keeps a texture's GPU render target and CPU pixels in step, and pools temporary textures by
 * size. The target is made on first use, taking over pixels applied earlier; a later pixel read
 * fetches from the GPU only if something was drawn since. The pool owns its textures and hands out
 * references to them.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) : Texture(width, height) {
  SetName("RenderTexture " + std::to_string(width) + "x" + std::to_string(height));
}

RenderTexture::~RenderTexture() {
  // The colour texture belongs to the target: free both here, before ~Texture looks at gpu_.
  if (target_.DeviceAlive()) target_.device->DestroyRenderTarget(target_.handle);
  gpu_.Forget();
}

GpuRenderTarget RenderTexture::GpuTargetFor(GpuDevice& device) {
  if (target_.On(device)) return target_.handle;
  // A target left from another device is freed there first, provided that device still exists.
  if (target_.DeviceAlive()) target_.device->DestroyRenderTarget(target_.handle);
  target_.Set(device, device.CreateRenderTarget(width_, height_, sampler_));
  gpu_.Set(device, device.RenderTargetTexture(target_.handle));
  // Pixels written and applied on the CPU before the target existed are its first contents.
  if (appliedWithoutGpu_) {
    // The upload must cover the whole picture, so changed_ is widened for it and then put back,
    // keeping the record of writes not yet applied.
    RectInt pending = changed_;
    changed_ = {0, 0, width_, height_};
    UploadChanged();
    changed_ = pending;
    appliedWithoutGpu_ = false;
  }
  // Nothing has been drawn into the new target yet, so a pixel read keeps using the CPU copy.
  drawnSinceRead_ = false;
  return target_.handle;
}

GpuTexture RenderTexture::GpuTextureFor(GpuDevice& device) {
  GpuTargetFor(device);
  return gpu_.handle;
}

void RenderTexture::SyncPixelsFromGpu() const {
  // With the device gone, the last pixels read stay as they are.
  if (!drawnSinceRead_ || !target_.DeviceAlive()) return;
  drawnSinceRead_ = false;
  pixels_ = target_.device->ReadPixels(target_.handle, {0, 0, width_, height_});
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
  for (Entry& e : entries_) {
    if (!e.inUse && e.texture->Width() == width && e.texture->Height() == height) {
      e.inUse = true;
      return Ref<RenderTexture>(e.texture.get());
    }
  }
  // Growing the vector moves only the owning pointers; the textures stay at their addresses.
  entries_.push_back({std::make_unique<RenderTexture>(width, height), true});
  return Ref<RenderTexture>(entries_.back().texture.get());
}

void RenderTexturePool::Release(const Ref<RenderTexture>& texture) {
  RenderTexture* t = texture.Get();
  auto it = std::find_if(entries_.begin(), entries_.end(), [t](const Entry& e) { return e.texture.get() == t; });
  if (!t || it == entries_.end() || !it->inUse) {
    Log::Warning("RenderTexturePool: released a texture that is not a temporary texture in use");
    return;
  }
  it->inUse = false;
}

void RenderTexturePool::Trim() {
  std::erase_if(entries_, [](const Entry& e) { return !e.inUse; });
}

size_t RenderTexturePool::InUseCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.inUse; }));
}

size_t RenderTexturePool::FreeCount() const { return entries_.size() - InUseCount(); }

}  // namespace engine
