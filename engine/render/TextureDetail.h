// TextureDetail: how much of a picture's detail a quad shows on screen, told to the picture so that
// it goes to the GPU at that detail (Texture::NoteDetailNeeded). The quad renderer notes every
// textured quad it is given; the render system notes the sprites of a frame before their first
// upload, so that the pictures decoded ahead of the frame go up at the right detail at once.
#pragma once

#include "engine/render/QuadRenderer.h"

namespace engine {

// Screen pixels per picture pixel of `quad` drawn with `viewProjection` into `viewport`, along the
// more demanding of the picture's axes (the bottom and top edges run along u, the sides along v);
// 0 for a quad without a texture or one showing none of it.
float DetailShown(const Quad& quad, const Matrix4x4& viewProjection, RectInt viewport);

// False when the quad falls wholly outside `viewport`: it shows nothing there, so neither it nor its
// picture need be drawn (art for taller screens waits above and below a wide one).
bool ShowsInViewport(const Quad& quad, const Matrix4x4& viewProjection, RectInt viewport);

// Notes on the quad's texture what the quad needs of it: its detail on the window, or all of it
// when it is drawn into a render texture (that may be shown larger).
void NoteDetailShown(const Quad& quad, const Matrix4x4& viewProjection, RectInt viewport, bool intoRenderTexture);

}  // namespace engine
