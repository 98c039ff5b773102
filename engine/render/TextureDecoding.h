// TextureDecoding: reads the pixels of several pictures from their files at once, on worker
// threads, for a frame that is about to draw them for the first time (the first frame of a scene
// shows a dozen large pictures that would otherwise decode one after another).
//
//   DecodeTogether(texturesAboutToBeDrawn, [&](Texture& t) { t.GpuTextureFor(device); });
//
// Notes
// - Only textures whose pixels are not in memory are decoded; each is decoded once, even when
//   listed twice. One alone is decoded on the calling thread, and so is everything in the browser
//   build (no threads).
// - Memory: the pictures go in groups of at most `groupBytes` of pixels (a larger one alone), the
//   largest first, and each group is handed to `decoded` on the calling thread before the next
//   starts, so that an upload there can let each group's pixels go before the next is decoded.
//   What the workers freed is handed back to the system after each group.
// - Each worker touches only the textures it decodes (Texture::DecodePixels); a picture that
//   cannot be decoded is logged on the calling thread once its group is done, and reads as
//   transparent as it would when decoded at its draw.
// - Nothing else may use the textures meanwhile.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// One 2048 x 1024 picture's pixels: several decoding at once cost little more memory than the
// largest alone (each decode briefly holds about twice its pixels).
inline constexpr size_t kGroupBytes = size_t{8} << 20;

// Decodes those of `textures` whose pixels are not in memory, `groupBytes` of pixels at a time;
// returns how many it decoded.
size_t DecodeTogether(const std::vector<Texture*>& textures, const std::function<void(Texture&)>& decoded = {},
                      size_t groupBytes = kGroupBytes);

}  // namespace engine
