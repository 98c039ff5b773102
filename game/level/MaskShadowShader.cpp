// "Custom/MaskShadowShader": a puzzle piece being dragged — the piece of "Custom/MaskShader"
// drawn over a drop shadow of its own outline.
//
//   piece  = as in "Custom/MaskShader"
//   shadow = _ShadowColor.rgb with alpha _MaskTex(vQuadCoord − _ShadowOffset.xy).a
//            × _ShadowColor.a × vertex alpha × _Color.a   (0 where that point lies off the quad)
//   colour = piece over shadow
//
// Properties
//   _MainTex, _MaskTex, _Color   as in "Custom/MaskShader".
//   _ShadowOffset  vector (0.04, −0.04, 0, 0): where the shadow lies relative to the piece, x and
//                  y as fractions of the piece's width and height (positive x to the right,
//                  positive y upwards); z and w are unused. (0, 0) hides the shadow under the piece.
//   _ShadowColor   colour (0, 0, 0, 0.5): the shadow's colour; its alpha is the shadow's strength,
//                  so 0 removes the shadow.
// The shadow is drawn inside the piece's quad: where the outline reaches the quad's edge on the
// side the shadow falls to, the shadow is cut at that edge.
// Blending: straight alpha.
#include "engine/render/Shader.h"
#include "engine/render/shaders/BuiltinShaders.h"
#include "game/level/PieceWindowGlsl.h"

#include <string>

namespace plumwick {
namespace {

using namespace engine;

ShaderProgramDesc MaskShadowShader() {
  ShaderProgramDesc d;
  d.name = "Custom/MaskShadowShader";
  d.vertexSource = kQuadVertexShader;
  d.fragmentSource = std::string(kQuadFragmentHeader) + kPieceWindowGlsl + R"glsl(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _MaskTex;
uniform vec4 _Color;
uniform vec4 _ShadowOffset;
uniform vec4 _ShadowColor;
float MaskAlphaAt(vec2 q) {
  if (q.x < 0.0 || q.y < 0.0 || q.x > 1.0 || q.y > 1.0) return 0.0;
  return texture(_MaskTex, q).a;
}
void main() {
  vec4 piece = texture(_MainTex, PieceWindow(vQuadCoord, _MainTex_ST)) * vColor * _Color;
  piece.a *= texture(_MaskTex, vQuadCoord).a;
  float shadow = MaskAlphaAt(vQuadCoord - _ShadowOffset.xy) * _ShadowColor.a * vColor.a * _Color.a;
  float alpha = piece.a + shadow * (1.0 - piece.a);
  vec3 rgb = alpha > 0.0 ? (piece.rgb * piece.a + _ShadowColor.rgb * shadow * (1.0 - piece.a)) / alpha : vec3(0.0);
  fragColor = vec4(rgb, alpha);
}
)glsl";
  d.properties = {TextureProperty("_MainTex"), TextureProperty("_MaskTex"), ColorProperty("_Color", Color::White()),
                  VectorProperty("_ShadowOffset", {0.04f, -0.04f, 0, 0}),
                  ColorProperty("_ShadowColor", Color(0, 0, 0, 0.5f))};
  return d;
}

}  // namespace

ENGINE_REGISTER_SHADER(MaskShadowShader);

}  // namespace plumwick
