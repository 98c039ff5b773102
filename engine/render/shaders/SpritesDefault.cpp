// "Sprites/Default": a textured, tinted quad — what sprite renderers draw with.
//
//   colour = _MainTex(vTexCoord · _MainTex_ST.xy + _MainTex_ST.zw) × vertex colour × _Color
//
// Properties
//   _MainTex  texture (white when none). Its scale and offset (_MainTex_ST) apply to the sprite's
//             texture coordinate, so a scale of (3, 2) on a repeating texture tiles it 3 × 2 times.
//   _Color    colour, white. The material's main colour; its alpha fades the whole sprite.
// Blending: straight alpha.
#include "engine/render/shaders/BuiltinShaders.h"

#include <string>

namespace engine {

ShaderProgramDesc SpritesDefaultShader() {
  ShaderProgramDesc d;
  d.name = "Sprites/Default";
  d.vertexSource = kQuadVertexShader;
  d.fragmentSource = std::string(kQuadFragmentHeader) + R"glsl(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
void main() {
  fragColor = texture(_MainTex, vTexCoord * _MainTex_ST.xy + _MainTex_ST.zw) * vColor * _Color;
}
)glsl";
  d.properties = {TextureProperty("_MainTex"), ColorProperty("_Color", Color::White())};
  d.keepsOpacity = true;
  return d;
}

}  // namespace engine
