// MaterialFile: materials as content, loaded by resource path, so that scene files and templates
// can give renderers a shared material ("material": "Materials/Tile").
//
// File "resources/<path>.json":
//   {"material": {"shader": "Custom/MaskShader",
//                 "textures": {"_MaskTex": {"texture": "Art/Mask", "offset": [0, 0], "scale": [1, 1]}},
//                 "colors": {"_ShadowColor": [0, 0, 0, 0.5]},
//                 "vectors": {"_ShadowOffset": [0.05, -0.05, 0, 0]},
//                 "floats": {"_Strength": 1}}}
// Every member but "shader" is optional; a texture entry may be just the texture's resource path.
// A fault (unknown member, missing texture, unknown shader) throws SceneFileError naming the file
// and the member. One loaded material is shared by every renderer that names it.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Material.h"

namespace engine {

// Reads the material file of a resource path; nullptr when there is no such file.
std::unique_ptr<Material> LoadMaterialFile(const std::string& resourcePath);

}  // namespace engine
