// GpuDevice: the small interface between the renderer and a GPU — textures, render targets,
// shader programs, batched quad drawing, clearing and reading pixels back. Two implementations:
// OpenGlDevice (GL 3.3 core or GLES 3.0 on the current context) and NullGpuDevice (no GPU at all,
// for unit tests and headless runs).
//
// Notes
// - A device owns everything it creates and frees it when destroyed. Objects that outlive their
//   device (a texture kept by a test after its context went) check `LifeToken()` first; see
//   DeviceResource below.
// - Errors that are the caller's fault (a region outside a texture, a shader that does not
//   compile) throw GpuError with a message that names the object.
// - Pixel rectangles have their origin at the bottom-left; read-backs come back bottom-up.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/gpu/GpuTypes.h"

namespace engine {

class GpuError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GpuDevice {
 public:
  GpuDevice();
  virtual ~GpuDevice();
  GpuDevice(const GpuDevice&) = delete;
  GpuDevice& operator=(const GpuDevice&) = delete;

  // "OpenGL 3.3 core", "OpenGL ES 3.0" or "null".
  virtual std::string BackendName() const = 0;
  virtual bool IsNull() const { return false; }

  // --- Textures (RGBA8) ---
  virtual GpuTexture CreateTexture(int width, int height, SamplerState sampler) = 0;
  // Writes `region` from `pixels`, which points at the region's bottom-left pixel inside a larger
  // picture whose rows are `rowLength` pixels apart (bottom row first).
  virtual void UpdateTexture(GpuTexture texture, RectInt region, const Color32* pixels, int rowLength) = 0;

  // --- Opaque textures in 16-bit RGB 5-6-5 (half the memory of RGBA8; they sample with alpha 1) ---
  // True when the device holds them; whoever has a picture for one that does not sends RGBA8.
  virtual bool HoldsRgb565() const { return false; }
  // Throw GpuError on a device that does not hold them. Each kind of texture takes only its own
  // pixels: RGBA8 ones UpdateTexture, 5-6-5 ones UpdateRgb565Texture (laid out the same way,
  // each value red in its top 5 bits and blue in its low 5).
  virtual GpuTexture CreateRgb565Texture(int width, int height, SamplerState sampler) {
    (void)width, (void)height, (void)sampler;
    throw GpuError("The " + BackendName() + " device holds no 16-bit textures");
  }
  virtual void UpdateRgb565Texture(GpuTexture texture, RectInt region, const uint16_t* pixels,
                                   int rowLength) {
    (void)texture, (void)region, (void)pixels, (void)rowLength;
    throw GpuError("The " + BackendName() + " device holds no 16-bit textures");
  }
  virtual void SetSampler(GpuTexture texture, SamplerState sampler) = 0;
  virtual void DestroyTexture(GpuTexture texture) = 0;

  // --- Render targets: a framebuffer with one colour texture, no depth ---
  virtual GpuRenderTarget CreateRenderTarget(int width, int height, SamplerState sampler) = 0;
  // The colour texture, to be sampled like any texture (and updated with UpdateTexture).
  virtual GpuTexture RenderTargetTexture(GpuRenderTarget target) const = 0;
  virtual void DestroyRenderTarget(GpuRenderTarget target) = 0;

  // --- Shader programs ---
  virtual GpuProgram CreateProgram(const ShaderProgramDesc& desc) = 0;
  virtual void DestroyProgram(GpuProgram program) = 0;

  // --- Drawing ---
  // Directs drawing to `target` (none: the window) inside `viewport`; Clear is limited to it too.
  virtual void BindTarget(GpuRenderTarget target, RectInt viewport) = 0;
  // Limits drawing and clearing to `region` of whatever target is bound, from now on; an empty
  // region lifts the limit. Devices without pixels ignore it.
  virtual void SetScissor(RectInt region) { (void)region; }
  virtual void Clear(Color color) = 0;
  // Hands over the vertices of the quads to draw next: 4 per quad, corners BL, BR, TR, TL.
  virtual void UploadQuads(const QuadVertex* vertices, size_t quadCount) = 0;
  // Draws quads [firstQuad, firstQuad + quadCount) of the last upload in one draw call.
  // `values` holds one entry per property of the program's description, in order.
  virtual void DrawQuads(GpuProgram program, const Matrix4x4& viewProjection, const ShaderValue* values,
                         size_t firstQuad, size_t quadCount) = 0;
  // Reads pixels of a target (none: the window's back buffer, i.e. the frame being drawn).
  virtual Image ReadPixels(GpuRenderTarget target, RectInt region) = 0;
  // Other code changed the GPU context's state (the GUI's renderer drew): a device that skips
  // setting state it believes set sets it again from its next draw on.
  virtual void ForgetGlState() {}

  // --- Statistics since the last ResetStats ---
  size_t DrawCallCount() const { return _drawCalls; }
  size_t ClearCount() const { return _clears; }
  void ResetStats() { _drawCalls = _clears = 0; }

  const std::shared_ptr<const bool>& LifeToken() const { return _aliveConst; }

 protected:
  void CountDrawCall() { ++_drawCalls; }
  void CountClear() { ++_clears; }

 private:
  size_t _drawCalls = 0;
  size_t _clears = 0;
  std::shared_ptr<bool> _alive;
  std::shared_ptr<const bool> _aliveConst;
};

// A GPU object created on some device, remembered together with that device's liveness, so that
// its owner can tell whether it still exists on the device it is about to use.
template <class Handle>
struct DeviceResource {
  GpuDevice* device = nullptr;
  std::shared_ptr<const bool> alive;
  Handle handle{};

  // True when the object exists on `d` (it was made there and `d` has not been destroyed).
  bool On(const GpuDevice& d) const { return device == &d && alive && *alive && handle; }
  bool DeviceAlive() const { return device && alive && *alive; }
  void Set(GpuDevice& d, Handle h) {
    device = &d;
    alive = d.LifeToken();
    handle = h;
  }
  void Forget() { *this = {}; }
};

std::unique_ptr<GpuDevice> CreateNullGpuDevice();
// Needs a current GL 3.3 core or GLES 3.0 context (a Window).
std::unique_ptr<GpuDevice> CreateOpenGlDevice();

}  // namespace engine
