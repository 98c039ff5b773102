// BuiltinShaders: the engine's own shaders, one file each, and the GLSL pieces and property
// helpers every shader (the game's registered ones too) is written with.
//
// Notes
// - Every source is a GLSL body without a #version line; it must compile both as
//   "#version 330 core" and as "#version 300 es" with "precision highp float;".
// - What every fragment stage receives from the shared vertex stage:
//     vTexCoord  the main texture coordinate the caller gave for this corner (a sprite's
//                rectangle inside its texture), interpolated;
//     vQuadCoord the quad's own coordinate, (0,0) at its bottom-left corner to (1,1) at its
//                top-right, whatever part of a texture it shows;
//     vColor     the vertex colour (a renderer's colour).
// - Texture properties without a texture read as a 1x1 texture of the property's default colour.
#pragma once

#include <vector>

#include "engine/render/gpu/GpuTypes.h"

namespace engine {

// The vertex stage all built-in shaders share.
extern const char* const kQuadVertexShader;
// Declarations of the fragment inputs and output, to start every fragment stage with.
extern const char* const kQuadFragmentHeader;

ShaderProgramDesc SpritesDefaultShader();
ShaderProgramDesc UiDefaultShader();
ShaderProgramDesc UiTextShader();

// All of the above, in a fixed order.
std::vector<ShaderProgramDesc> BuiltinShaderDescs();

// Property helpers for the shader files.
inline ShaderProperty TextureProperty(const char* name, Color standIn = Color::White()) {
  return {name, ShaderPropertyType::Texture, {standIn.r, standIn.g, standIn.b, standIn.a}};
}
inline ShaderProperty ColorProperty(const char* name, Color value) {
  return {name, ShaderPropertyType::Color, {value.r, value.g, value.b, value.a}};
}
inline ShaderProperty VectorProperty(const char* name, Vector4 value) {
  return {name, ShaderPropertyType::Vector, value};
}
inline ShaderProperty FloatProperty(const char* name, float value) {
  return {name, ShaderPropertyType::Float, {value, 0, 0, 0}};
}

}  // namespace engine
