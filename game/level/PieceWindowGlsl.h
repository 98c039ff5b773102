// kPieceWindowGlsl: how a puzzle piece's shaders ("Custom/MaskShader", "Custom/MaskShadowShader")
// sample their window into the frozen picture (defined in MaskShader.cpp).
#pragma once

namespace plumwick {

extern const char* const kPieceWindowGlsl;

}  // namespace plumwick
