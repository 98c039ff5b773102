// NullGpuDevice: a GpuDevice with no GPU behind it, for unit tests and `--headless` runs.
//
// Notes
// - It keeps the sizes of what it creates and checks every call as the GL device would (regions
//   inside textures, value counts matching programs), so that faults show up without a GPU.
// - It draws nothing but counts draw calls and quads; a read-back gives the last clear colour of
//   the target (transparent black before any clear).
#pragma once

#include <unordered_map>

#include "engine/render/gpu/GpuDevice.h"

namespace engine {

class NullGpuDevice : public GpuDevice {
 public:
  std::string BackendName() const override { return "null"; }
  bool IsNull() const override { return true; }

  GpuTexture CreateTexture(int width, int height, SamplerState sampler) override;
  void UpdateTexture(GpuTexture texture, RectInt region, const Color32* pixels, int rowLength) override;
  void SetSampler(GpuTexture texture, SamplerState sampler) override;
  void DestroyTexture(GpuTexture texture) override;

  GpuRenderTarget CreateRenderTarget(int width, int height, SamplerState sampler) override;
  GpuTexture RenderTargetTexture(GpuRenderTarget target) const override;
  void DestroyRenderTarget(GpuRenderTarget target) override;

  GpuProgram CreateProgram(const ShaderProgramDesc& desc) override;
  void DestroyProgram(GpuProgram program) override;

  void BindTarget(GpuRenderTarget target, RectInt viewport) override;
  void Clear(Color color) override;
  void UploadQuads(const QuadVertex* vertices, size_t quadCount) override;
  void DrawQuads(GpuProgram program, const Matrix4x4& viewProjection, const ShaderValue* values, size_t firstQuad,
                 size_t quadCount) override;
  Image ReadPixels(GpuRenderTarget target, RectInt region) override;

  size_t LiveTextureCount() const { return _textures.size(); }
  size_t LiveRenderTargetCount() const { return _targets.size(); }
  size_t QuadsDrawn() const { return _quadsDrawn; }

 private:
  struct TextureInfo {
    int width, height;
    bool ownedByTarget;
  };
  struct TargetInfo {
    GpuTexture texture;
    Color clear{0, 0, 0, 0};
  };
  uint32_t _nextId = 1;
  std::unordered_map<uint32_t, TextureInfo> _textures;
  std::unordered_map<uint32_t, TargetInfo> _targets;
  std::unordered_map<uint32_t, size_t> _programs;  // id -> property count
  GpuRenderTarget _bound{};
  Color _screenClear{0, 0, 0, 1};
  size_t _uploadedQuads = 0;
  size_t _quadsDrawn = 0;
};

}  // namespace engine
