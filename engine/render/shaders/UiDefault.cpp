// "UI/Default": interface images (buttons, panels, icons) on the canvas.
//
//   colour = _MainTex(vTexCoord · _MainTex_ST.xy + _MainTex_ST.zw) × vertex colour × _Color
//
// Properties
//   _MainTex  texture (white when none, so an image without a picture is a plain tinted rectangle).
//   _Color    colour, white; the vertex colour carries the image's own colour.
// Blending: straight alpha.
#include "engine/render/shaders/BuiltinShaders.h"

namespace engine {

// The same program as "Sprites/Default": interface images are textured, tinted quads too.
ShaderProgramDesc UiDefaultShader() {
  ShaderProgramDesc d = SpritesDefaultShader();
  d.name = "UI/Default";
  return d;
}

}  // namespace engine
