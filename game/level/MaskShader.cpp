// "Custom/MaskShader": a puzzle piece — a window into a picture, cut out by the piece's outline.
//
//   picture = _MainTex(window(vQuadCoord)) × vertex colour × _Color
//   colour  = picture with its alpha multiplied by _MaskTex(vQuadCoord).a
//
// Properties
//   _MainTex  texture: the picture (the frozen screen). Its scale and offset choose the window of
//             the picture the piece shows, as fractions of the picture's width and height:
//               scale  = the window's size (the piece's size / the view's size);
//               offset = the window's top-left corner, x from the picture's left edge to the
//                        right and y from the picture's TOP edge downwards.
//             So a piece whose top edge touches the top of the view has offset y = 0. The
//             quad's corner (qx, qy) samples the picture at
//               u = offset.x + qx · scale.x,   v = 1 − (offset.y + (1 − qy) · scale.y)
//             (v counts from the bottom, as in every texture).
//   _MaskTex  texture: the piece's outline, sampled over the whole quad (no offset or scale);
//             its alpha cuts the piece. White (no cut) when none.
//   _Color    colour, white.
// The shadow properties "_ShadowOffset" and "_ShadowColor" are not read here; a material keeps
// them when it switches between this shader and "Custom/MaskShadowShader".
// Blending: straight alpha.
#include "engine/render/Shader.h"
#include "engine/render/shaders/BuiltinShaders.h"
#include "game/level/PieceWindowGlsl.h"

#include <string>

namespace plumwick {

const char* const kPieceWindowGlsl = R"glsl(
vec2 PieceWindow(vec2 q, vec4 st) {
  return vec2(st.z + q.x * st.x, 1.0 - (st.w + (1.0 - q.y) * st.y));
}
)glsl";

namespace {

using namespace engine;

ShaderProgramDesc MaskShader() {
  ShaderProgramDesc d;
  d.name = "Custom/MaskShader";
  d.vertexSource = kQuadVertexShader;
  d.fragmentSource = std::string(kQuadFragmentHeader) + kPieceWindowGlsl + R"glsl(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _MaskTex;
uniform vec4 _Color;
void main() {
  vec4 picture = texture(_MainTex, PieceWindow(vQuadCoord, _MainTex_ST)) * vColor * _Color;
  picture.a *= texture(_MaskTex, vQuadCoord).a;
  fragColor = picture;
}
)glsl";
  d.properties = {TextureProperty("_MainTex"), TextureProperty("_MaskTex"), ColorProperty("_Color", Color::White())};
  return d;
}

}  // namespace

ENGINE_REGISTER_SHADER(MaskShader);

}  // namespace plumwick
