/*
 * Projects a quad's corners to window pixels and compares the edges there with the texels its uv
 * rectangle spans. NoteDetailShown hands that ratio to the texture, or asks for the whole picture
 * when the target is a render texture. ShowsInViewport uses the same projection to test whether
 * anything lands in the window.
 */
#include "engine/render/TextureDetail.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DirtyRegions.h"

namespace engine {

float DetailShown(const Quad& quad, const Matrix4x4& viewProjection, RectInt viewport) {
  if (!quad.texture) return 0;
  const PixelBounds window(viewProjection, viewport);
  Vector2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = window.ToPixels(quad.corners[i]);
  auto length = [&](int a, int b) { return std::hypot(p[b].x - p[a].x, p[b].y - p[a].y); };
  const float texelsU = std::abs(quad.uv.width) * static_cast<float>(quad.texture->Width());
  const float texelsV = std::abs(quad.uv.height) * static_cast<float>(quad.texture->Height());
  float detail = 0;
  // The longer of two opposite edges counts, so a quad seen at a slant keeps enough detail for its
  // larger side: edges of 300 and 200 pixels over 400 texels give 0.75.
  if (texelsU > 0) detail = std::max(detail, std::max(length(0, 1), length(3, 2)) / texelsU);
  if (texelsV > 0) detail = std::max(detail, std::max(length(0, 3), length(1, 2)) / texelsV);
  return detail;
}

bool ShowsInViewport(const Quad& quad, const Matrix4x4& viewProjection, RectInt viewport) {
  PixelBounds window(viewProjection, viewport);
  for (const Vector3& corner : quad.corners) window.Add(corner);
  const RectInt shown = window.Result();
  return shown.width > 0 && shown.height > 0;
}

void NoteDetailShown(const Quad& quad, const Matrix4x4& viewProjection, RectInt viewport, bool intoRenderTexture) {
  if (!quad.texture) return;
  if (intoRenderTexture)
    quad.texture->NoteFullDetailNeeded();
  else
    quad.texture->NoteDetailNeeded(DetailShown(quad, viewProjection, viewport));
}

}  // namespace engine
