// "Custom/DirtShader": dirt lying over the picture that the child rubs away.
//
//   dirt    = _MainTex(vTexCoord · _MainTex_ST.xy + _MainTex_ST.zw) × vertex colour × _Color
//   cleaned = smoothstep(0.15, 0.9, _MaskTex(vQuadCoord).a)
//   colour  = dirt with its alpha multiplied by (1 − cleaned)
//
// Properties
//   _MainTex  texture: the dirt picture (white when none).
//   _Color    colour, white; its alpha fades the whole dirt (the final fade-out).
//   _MaskTex  texture: the rubbing mask, one texel per pixel of the dirt sprite, sampled over the
//             whole quad. Where its alpha is high the dirt is gone: up to 0.15 (a fresh mask holds
//             0.1) the dirt is whole, from 0.9 on (where the cleaning counts a point as clean) it
//             has vanished, smoothly in between. No mask (transparent) leaves the dirt whole.
// Blending: straight alpha.
#include "engine/render/Shader.h"
#include "engine/render/shaders/BuiltinShaders.h"

#include <string>

namespace plumwick {
namespace {

using namespace engine;


ShaderProgramDesc DirtShader() {
  ShaderProgramDesc d;
  d.name = "Custom/DirtShader";
  d.vertexSource = kQuadVertexShader;
  d.fragmentSource = std::string(kQuadFragmentHeader) + R"glsl(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _MaskTex;
uniform vec4 _Color;
void main() {
  vec4 dirt = texture(_MainTex, vTexCoord * _MainTex_ST.xy + _MainTex_ST.zw) * vColor * _Color;
  float cleaned = smoothstep(0.15, 0.9, texture(_MaskTex, vQuadCoord).a);
  dirt.a *= 1.0 - cleaned;
  fragColor = dirt;
}
)glsl";
  d.properties = {TextureProperty("_MainTex"), ColorProperty("_Color", Color::White()),
                  TextureProperty("_MaskTex", Color::Clear())};
  return d;
}

}  // namespace

ENGINE_REGISTER_SHADER(DirtShader);

}  // namespace plumwick
