// OpenGlDevice: the GpuDevice on the current OpenGL 3.3 core or OpenGL ES 3.0 context.
//
// Notes
// - Only calls that GL 3.3 core, GLES 3.0 and WebGL2 share: VAOs, RGBA8 textures, framebuffer
//   objects with one colour attachment, 32-bit indices, UNPACK_ROW_LENGTH, glReadPixels with
//   RGBA/UNSIGNED_BYTE. Shader sources get "#version 330 core" or "#version 300 es" prepended.
//   16-bit RGB565 textures on GLES 3.0 and on desktop GL from 4.1 (which took them over from ES);
//   an older desktop context holds none (HoldsRgb565 is false there).
// - All quads of one upload live in one stream buffer; a draw call is a range of it, so a pass
//   uploads its vertices once however many batches it has.
// - The context must stay current for the device's whole life (the Window outlives the device).
// - Face culling and depth testing are off: sprites may be mirrored by negative scale and 2D
//   drawing order is submission order.
// - The device remembers the GL state it set (program, blend, each unit's texture, the VAO, each
//   program's uniform values) and sets only what a draw changes: a frame drawn in parts replays
//   the same draws once per part. Code that calls GL itself in between calls ForgetGlState after.
// - Shaders of the same sources, properties and blending share one GL program (CreateProgram
//   hands out the same handle; the last DestroyProgram deletes it): a software rasteriser
//   compiles and keeps machine code for every program it draws with, about half a megabyte each.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gpu/GpuDevice.h"

namespace engine {

class OpenGlDevice : public GpuDevice {
 public:
  OpenGlDevice();
  ~OpenGlDevice() override;

  std::string BackendName() const override { return _es ? "OpenGL ES 3.0" : "OpenGL 3.3 core"; }
  bool IsEs() const { return _es; }

  GpuTexture CreateTexture(int width, int height, SamplerState sampler) override;
  void UpdateTexture(GpuTexture texture, RectInt region, const Color32* pixels, int rowLength) override;
  bool HoldsRgb565() const override { return _holdsRgb565; }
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

  void ForgetGlState() override;

  // GL errors raised since the last call, as names ("GL_INVALID_OPERATION ..."); empty when none.
  std::string TakeErrors();
  // The prefix put before every shader source on this context.
  std::string ShaderPrefix() const;

 private:
  struct TextureInfo {
    uint32_t name = 0;
    int width = 0, height = 0;
    bool ownedByTarget = false;
    bool rgb565 = false;  // holds 16-bit RGB 5-6-5, else RGBA8
  };
  struct TargetInfo {
    uint32_t framebuffer = 0;
    GpuTexture texture;
    int width = 0, height = 0;
  };
  struct PropertyBinding {
    ShaderPropertyType type = ShaderPropertyType::Float;
    int location = -1;    // the value's uniform, or the sampler for a texture
    int stLocation = -1;  // a texture's P_ST uniform
    int unit = -1;        // a texture's unit
    Vector4 value;        // what the uniform (or the P_ST uniform) holds, once `set`
    bool set = false;
  };
  struct ProgramInfo {
    uint32_t name = 0;
    int viewProjection = -1;
    Matrix4x4 viewProjectionValue;
    bool viewProjectionSet = false;
    BlendMode blend = BlendMode::Alpha;
    std::vector<PropertyBinding> properties;
    std::string key;  // what makes two shaders the same program (ProgramKey)
    int holders = 1;  // the CreateProgram calls it answered, less the DestroyProgram calls
  };

  GpuTexture MakeTexture(int width, int height, SamplerState sampler, bool rgb565);
  // Writes RGBA8 or 5-6-5 pixels, whichever the texture holds.
  void WritePixels(GpuTexture texture, RectInt region, const void* pixels, int rowLength, bool rgb565);
  const TextureInfo& TextureOrThrow(GpuTexture texture, const char* what) const;
  uint32_t TextureName(GpuTexture texture) const;  // white when missing
  void ApplySampler(SamplerState sampler);
  void ApplyBlend(BlendMode blend);
  void ApplyScissor();  // the scissor set by SetScissor, or none
  void UseProgram(uint32_t name);
  void ActivateUnit(int unit);
  void BindOnActiveUnit(uint32_t name);  // a texture on the active unit
  void BindVertexArray();
  // The units that hold texture `name` hold none once GL deleted it.
  void ForgetTextureName(uint32_t name);
  void LetGoOfDeletedTextures();
  uint32_t FramebufferOf(GpuRenderTarget target) const;

  bool _es = false;
  bool _holdsRgb565 = false;
  int _maxTextureSize = 0;
  uint32_t _nextId = 1;
  std::unordered_map<uint32_t, TextureInfo> _textures;
  std::unordered_map<uint32_t, TargetInfo> _targets;
  std::unordered_map<uint32_t, ProgramInfo> _programs;
  std::unordered_map<std::string, uint32_t> _programsByKey;
  uint32_t _vao = 0, _vertexBuffer = 0, _indexBuffer = 0, _white = 0;
  size_t _indexQuads = 0;
  size_t _uploadedQuads = 0;
  GpuRenderTarget _bound{};
  RectInt _viewport{};
  RectInt _scissor{};  // empty: none
  // The GL state as the device last set it; a value no GL object has means unknown.
  static constexpr uint32_t kUnknown = 0xffffffffu;
  static constexpr int kUnits = 16;  // units tracked; GL 3.3 and GLES 3.0 have at least 16
  uint32_t _currentProgram = kUnknown;
  int _currentBlend = -1;
  int _activeUnit = -1;
  uint32_t _unitTextures[kUnits];
  bool _vaoBound = false;
  bool _sampledSinceRelease = false;  // a draw sampled pictures since LetGoOfDeletedTextures
  int _highestUnitSampled = 0;
};

}  // namespace engine
