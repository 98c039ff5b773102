#include "engine/render/shaders/BuiltinShaders.h"

namespace engine {

// Only the view-projection matrix is applied, with no model matrix, so corners must arrive already
// placed in that matrix's input space.
const char* const kQuadVertexShader = R"glsl(
in vec3 aPosition;
in vec2 aTexCoord;
in vec2 aQuadCoord;
in vec4 aColor;
uniform mat4 _ViewProjection;
out vec2 vTexCoord;
out vec2 vQuadCoord;
out vec4 vColor;
void main() {
  vTexCoord = aTexCoord;
  vQuadCoord = aQuadCoord;
  vColor = aColor;
  gl_Position = _ViewProjection * vec4(aPosition, 1.0);
}
)glsl";

const char* const kQuadFragmentHeader = R"glsl(
in vec2 vTexCoord;
in vec2 vQuadCoord;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
)glsl";

std::vector<ShaderProgramDesc> BuiltinShaderDescs() {
  return {SpritesDefaultShader(), UiDefaultShader(), UiTextShader()};
}

}  // namespace engine
