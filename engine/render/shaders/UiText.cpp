// "UI/Text": text labels. The texture is a rasterised string whose alpha is the glyph coverage;
// its colour channels are ignored, so one rasterisation serves every text colour.
//
//   colour = (vertex colour × _Color).rgb,
//   alpha  = _MainTex(vTexCoord · _MainTex_ST.xy + _MainTex_ST.zw).a × vertex alpha × _Color.a
//
// Properties
//   _MainTex  texture: the rasterised text (white when none, which draws a solid box).
//   _Color    colour, white.
// Blending: straight alpha.
#include "engine/render/shaders/BuiltinShaders.h"

#include <string>

namespace engine {

ShaderProgramDesc UiTextShader() {
  ShaderProgramDesc d;
  d.name = "UI/Text";
  d.vertexSource = kQuadVertexShader;
  d.fragmentSource = std::string(kQuadFragmentHeader) + R"glsl(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
void main() {
  float coverage = texture(_MainTex, vTexCoord * _MainTex_ST.xy + _MainTex_ST.zw).a;
  vec4 tint = vColor * _Color;
  fragColor = vec4(tint.rgb, coverage * tint.a);
}
)glsl";
  d.properties = {TextureProperty("_MainTex"), ColorProperty("_Color", Color::White())};
  return d;
}

}  // namespace engine
