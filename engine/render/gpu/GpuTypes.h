// GpuTypes: the plain values that travel between the renderer and a GPU backend — opaque
// handles, pixel rectangles, sampling modes, the quad vertex layout and the description of a
// shader program with its named properties.
//
// Notes
// - Handles are small ids owned by one GpuDevice; 0 means "none". A handle of a destroyed
//   object is harmless: the device treats it as missing (a texture reads as white).
// - Pixel rows run bottom-up everywhere in the engine (row 0 is the bottom row), as GL stores them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct GpuTexture {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const GpuTexture&) const = default;
};

struct GpuRenderTarget {
  uint32_t id = 0;  // 0: the window's default framebuffer
  explicit operator bool() const { return id != 0; }
  bool operator==(const GpuRenderTarget&) const = default;
};

struct GpuProgram {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const GpuProgram&) const = default;
};

// A rectangle of whole pixels, origin bottom-left.
struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const RectInt&) const = default;
};

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

struct SamplerState {
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
  bool operator==(const SamplerState&) const = default;
};

// How a shader's output meets what is already drawn. Colours are straight (not premultiplied).
enum class BlendMode {
  Alpha,     // src·a + dst·(1−a); destination alpha accumulates as a + dst.a·(1−a)
  Additive,  // src·a + dst
  Opaque,    // src replaces dst
};

// One corner of a quad as the GPU sees it: 32 bytes.
struct QuadVertex {
  float x, y, z;       // world position
  float u, v;          // main texture coordinate (the sprite's rectangle in its texture)
  float qx, qy;        // the quad's own coordinate: (0,0) bottom-left .. (1,1) top-right
  uint8_t r, g, b, a;  // vertex colour
};
static_assert(sizeof(QuadVertex) == 32);

enum class ShaderPropertyType { Texture, Color, Vector, Float };

// A named input of a shader. A Texture property `P` is bound to the sampler uniform `P` and its
// offset/scale to the vec4 uniform `P_ST` (scale.x, scale.y, offset.x, offset.y); Color and
// Vector properties are vec4 uniforms, Float properties float uniforms, each named `P`.
struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 defaultValue{};  // colour/vector value, x for a float; unused for textures
};

// What a backend needs to build a program. Sources are GLSL bodies without a #version line: the
// backend prepends "#version 330 core" or "#version 300 es" plus a default float precision.
struct ShaderProgramDesc {
  std::string name;
  std::string vertexSource;
  std::string fragmentSource;
  std::vector<ShaderProperty> properties;
  BlendMode blend = BlendMode::Alpha;
  // The colour's alpha is the product of the alphas of its textures, of the vertex colour and of
  // its colour properties: drawn with opaque ones (and not added on), a quad hides what was under
  // it, so a partial redraw need not clear where it lies.
  bool keepsOpacity = false;
};

// The value of one property for one draw, in the order of ShaderProgramDesc::properties: the
// vector for colours, vectors and floats (x), and for textures the texture and its _ST vector.
struct ShaderValue {
  Vector4 vector{};
  GpuTexture texture{};
};

}  // namespace engine
