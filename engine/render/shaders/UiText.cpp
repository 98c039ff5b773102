// "UI/Text": text labels. The texture is a rasterised string, white, whose alpha is the glyph
// coverage (TextCache), so one rasterisation serves every text colour:
//
//   colour = (vertex colour × _Color).rgb,
//   alpha  = _MainTex(vTexCoord · _MainTex_ST.xy + _MainTex_ST.zw).a × vertex alpha × _Color.a
//
// That is what "Sprites/Default" draws from a white picture, so it is the same program: a
// software rasteriser keeps compiled code for every program it draws with.
//
// Properties
//   _MainTex  texture: the rasterised text (white when none, which draws a solid box).
//   _Color    colour, white.
// Blending: straight alpha.
#include "engine/render/shaders/BuiltinShaders.h"

namespace engine {

ShaderProgramDesc UiTextShader() {
  ShaderProgramDesc d = SpritesDefaultShader();
  d.name = "UI/Text";
  return d;
}

}  // namespace engine
