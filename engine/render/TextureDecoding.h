// TextureDecoding: reads the pixels of several pictures from their files at once, on worker
// threads, for a frame that is about to draw them for the first time (the first frame of a scene
// shows a dozen large pictures that would otherwise decode one after another).
//
//   DecodeTogether(texturesAboutToBeDrawn);   // then draw as usual: the uploads find the pixels
//
// Notes
// - Only textures whose pixels are not in memory are decoded; each is decoded once. One alone
//   is decoded on the calling thread, and so is everything in the browser build (no threads).
// - Each worker touches only the textures it decodes (Texture::DecodePixels); a picture that
//   cannot be decoded is logged on the calling thread once the workers are done, and reads as
//   transparent as it would when decoded at its draw.
// - Nothing else may use the textures meanwhile; one listed twice is decoded once.
#pragma once

#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// Decodes those of `textures` whose pixels are not in memory; returns how many it decoded.
size_t DecodeTogether(const std::vector<Texture*>& textures);

}  // namespace engine
