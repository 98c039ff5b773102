// "UI/Default": interface images (buttons, panels, icons) on the canvas.
//
//   colour = _MainTex(vTexCoord · _MainTex_ST.xy + _MainTex_ST.zw) × vertex colour × _Color
//
// Properties
//   _MainTex  texture (white when none, so an image without a picture is a plain tinted rectangle).
//   _Color    colour, white; the vertex colour carries the image's own colour.
// Blending: straight alpha.
#include "engine/render/shaders/BuiltinShaders.h"

#include <string>

namespace engine {

ShaderProgramDesc UiDefaultShader() {
  ShaderProgramDesc d;
  d.name = "UI/Default";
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
  return d;
}

}  // namespace engine
