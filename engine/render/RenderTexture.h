// RenderTexture: a texture that cameras draw into (a framebuffer with one colour texture), and
// the engine's pool of temporary render textures.
//
// Notes
// - It is a Texture: materials sample it like any other, and its pixels can be read (they are
//   read back from the GPU when something was drawn into it since the last read) and written
//   (SetPixels + Apply uploads into it).
// - A new render texture is transparent black. No depth buffer: 2D drawing does not need one.
// - Temporary textures: `GetTemporary` hands out a free pooled texture of that size or makes one;
//   `ReleaseTemporary` gives it back for reuse. Its contents are whatever was drawn last. A
//   released texture stays alive in the pool (handles to it stay valid) until `TrimTemporary`.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height);
  ~RenderTexture() override;

  // The framebuffer on `device`, created on first use.
  GpuRenderTarget GpuTargetFor(GpuDevice& device);
  GpuTexture GpuTextureFor(GpuDevice& device) override;
  // Called by whoever drew into it, so that the next pixel read fetches the GPU's contents.
  void MarkDrawn() { _drawnSinceRead = true; }

  static Ref<RenderTexture> GetTemporary(int width, int height);
  static void ReleaseTemporary(const Ref<RenderTexture>& texture);
  // Destroys every released temporary texture (scene changes, memory pressure).
  static void TrimTemporary();

 protected:
  void SyncPixelsFromGpu() const override;

 private:
  DeviceResource<GpuRenderTarget> _target;
  mutable bool _drawnSinceRead = false;
};

class RenderTexturePool {
 public:
  static RenderTexturePool& Shared();

  Ref<RenderTexture> Get(int width, int height);
  // Gives a texture back; one the pool did not hand out, or gave back already, is logged and ignored.
  void Release(const Ref<RenderTexture>& texture);
  void Trim();

  size_t InUseCount() const;
  size_t FreeCount() const;

 private:
  struct Entry {
    std::unique_ptr<RenderTexture> texture;
    bool inUse = false;
  };
  std::vector<Entry> _entries;
};

}  // namespace engine
