// DeferredGpuDevice: a device in front of another that holds back a frame's drawing (targets,
// clears, quads) until the frame loop knows whether the frame shows anything new: Submit() hands
// it to the real device, Discard() drops it, so an unchanged frame costs the GPU nothing.
//
// Notes
// - Textures, render targets and programs are made, changed and freed on the real device at
//   once. Changing or freeing one while drawing is held back first submits what is held (the
//   drawing saw the old object), and any change of pixels marks the frame as changed.
// - ReadPixels submits what is held first (screenshots read the frame being drawn).
// - SubmitInside draws only inside some rectangles of the window, once per rectangle with the
//   scissor set to it and, of each draw, only the runs of quads whose box touches it; the frame's
//   quads are uploaded once for all rectangles. What goes into render targets is drawn once, in
//   full. It is for a frame that differs from the one the window still holds only inside those
//   rectangles. A clear is left out of a rectangle that the first quad drawn there after it
//   covers with opaque pixels (a 16-bit picture, opaque tints, a shader that keeps opacity):
//   for a software renderer a partial clear is a draw of its own that costs as much as the
//   rectangle's other drawing together.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/gpu/GpuDevice.h"

namespace engine {

class DeferredGpuDevice : public GpuDevice {
 public:
  explicit DeferredGpuDevice(GpuDevice& real) : _real(real) {}

  std::string BackendName() const override { return _real.BackendName(); }
  bool IsNull() const override { return _real.IsNull(); }

  GpuTexture CreateTexture(int width, int height, SamplerState sampler) override;
  void UpdateTexture(GpuTexture texture, RectInt region, const Color32* pixels, int rowLength) override;
  bool HoldsRgb565() const override { return _real.HoldsRgb565(); }
  GpuTexture CreateRgb565Texture(int width, int height, SamplerState sampler) override;
  void UpdateRgb565Texture(GpuTexture texture, RectInt region, const uint16_t* pixels,
                           int rowLength) override;
  void SetSampler(GpuTexture texture, SamplerState sampler) override;
  void DestroyTexture(GpuTexture texture) override;
  GpuRenderTarget CreateRenderTarget(int width, int height, SamplerState sampler) override;
  GpuTexture RenderTargetTexture(GpuRenderTarget target) const override;
  void DestroyRenderTarget(GpuRenderTarget target) override;
  GpuProgram CreateProgram(const ShaderProgramDesc& desc) override;
  void DestroyProgram(GpuProgram program) override;

  void BindTarget(GpuRenderTarget target, RectInt viewport) override;
  void SetScissor(RectInt region) override;
  void Clear(Color color) override;
  void UploadQuads(const QuadVertex* vertices, size_t quadCount) override;
  void DrawQuads(GpuProgram program, const Matrix4x4& viewProjection, const ShaderValue* values, size_t firstQuad,
                 size_t quadCount) override;
  Image ReadPixels(GpuRenderTarget target, RectInt region) override;
  // At once: the code that changed the state ran on the real device's context just now.
  void ForgetGlState() override { _real.ForgetGlState(); }

  // Draws what is held on the real device.
  void Submit();
  // Draws what is held, on the window only inside `regions` (see the notes); with no regions, or
  // when the held drawing sets scissors itself or does not begin by choosing its target, it
  // draws everything as Submit does.
  void SubmitInside(const std::vector<RectInt>& regions);
  // Forgets what is held.
  void Discard();
  // True when pixels changed (a texture written, held drawing submitted early) since the last
  // TakeChanged; clears the mark.
  bool TakeChanged();
  bool Holding() const { return !_commands.empty(); }
  // Draws what is held now and, if anything was, counts the frame as changed (before a change of
  // an object the held drawing uses, or drawing straight on the GPU).
  void SubmitHeld();

 private:
  enum class Kind { Bind, Scissor, Clear, Upload, Draw };
  struct Command {
    Kind kind;
    GpuRenderTarget target;
    RectInt viewport;  // the viewport (Bind) or the scissor (Scissor)
    Color color;
    GpuProgram program;
    Matrix4x4 viewProjection;
    size_t first = 0, count = 0;  // vertices (Upload) or quads (Draw); values (Draw) at valueFirst
    size_t valueFirst = 0;
    bool opaque = false;  // (Draw) its quads of opaque vertex colour hide what was under them
  };
  struct ProgramFacts {
    std::vector<ShaderPropertyType> types;  // of its properties, in order
    bool hides = false;                     // opaque inputs give opaque pixels that replace the old
    int holders = 0;  // the real device hands one program to descriptions that are alike
  };

  // Whether the clear at `clear` is hidden in `region` (inside `viewport`) by the first quad
  // drawn there after it, before the target is bound or cleared again.
  bool ClearHidden(size_t clear, const RectInt& region, const RectInt& viewport,
                   const std::vector<size_t>& firstOf, const std::vector<RectInt>& quadBounds) const;

  GpuDevice& _real;
  std::unordered_map<uint32_t, ProgramFacts> _programs;
  std::unordered_set<uint32_t> _opaqueTextures;  // the 16-bit ones: they have no alpha
  std::vector<Command> _commands;
  std::vector<QuadVertex> _vertices;
  std::vector<ShaderValue> _values;
  bool _changed = false;
};

}  // namespace engine
