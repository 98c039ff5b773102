/*
 * Turns an interface image into quads for the draw context. Draw takes the rectangle and matrix
 * from the RectTransform and follows the nine-slice or the simple path; both end in DrawPart,
 * which submits one quad per non-empty piece.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiImage::DrawPart(UiDrawContext& context, const Matrix4x4& model, engine::Rect local, engine::Rect uv) const {
  // Drops empty pieces, such as the outer columns of a sliced image whose left and right borders
  // are 0.
  if (local.width <= 0 || local.height <= 0) return;
  Quad q;
  q.corners = {model.MultiplyPoint({local.xMin(), local.yMin(), 0}), model.MultiplyPoint({local.xMax(), local.yMin(), 0}),
               model.MultiplyPoint({local.xMax(), local.yMax(), 0}), model.MultiplyPoint({local.xMin(), local.yMax(), 0})};
  q.uv = uv;
  q.color = DrawColor();
  q.material = DrawingMaterial(UiDrawContext::DefaultMaterial());
  q.texture = texture_.Get();
  context.Submit(q);
}

void UiImage::Draw(UiDrawContext& context) {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return;
  // With the interface's own material an image whose colour has no alpha left once it is a
  // vertex colour (whole steps of 1/255) leaves every pixel under it as it was: it is not drawn
  // at all (a touch area, say). It still takes raycasts.
  if (!material_ && std::lround(Clamp01(DrawColor().a) * 255.0f) == 0) return;
  engine::Rect local = rt->GetRect();
  const Matrix4x4& model = rt->LocalToWorldMatrix();
  Texture* texture = texture_.Get();
  // Without a texture a sliced image falls through and is drawn as one plain rectangle.
  if (imageType_ == ImageType::Sliced && texture) {
    DrawSliced(context, model, local);
    return;
  }
  if (preserveAspect_ && texture && local.width > 0 && local.height > 0) {
    // A 200x100 texture has aspect 2; in a 100x100 rectangle the height becomes 50 and y grows by
    // 25. The floor of 1e-6 prevents a division by zero.
    float pictureAspect = (texture->Width() * uvRect_.width) / std::max(1e-6f, texture->Height() * uvRect_.height);
    float rectAspect = local.width / local.height;
    // Taken before the resize, because the centre depends on the size.
    Vector2 centre = local.center();
    if (pictureAspect > rectAspect) local.height = local.width / pictureAspect;
    else local.width = local.height * pictureAspect;
    local.x = centre.x - local.width / 2;
    local.y = centre.y - local.height / 2;
  }
  DrawPart(context, model, local, uvRect_);
}

void UiImage::DrawSliced(UiDrawContext& context, const Matrix4x4& model, engine::Rect local) const {
  const Texture& texture = *texture_.Get();
  float texW = std::max(1e-6f, texture.Width() * uvRect_.width);
  float texH = std::max(1e-6f, texture.Height() * uvRect_.height);
  float left = border_.x, bottom = border_.y, right = border_.z, top = border_.w;
  // Borders wider than the rectangle shrink in proportion, so the corners never overlap.
  if (left + right > local.width && left + right > 0) {
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the middle
    // column is empty.
    float k = local.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > local.height && bottom + top > 0) {
    float k = local.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {local.xMin(), local.xMin() + left, local.xMax() - right, local.xMax()};
  const float ys[4] = {local.yMin(), local.yMin() + bottom, local.yMax() - top, local.yMax()};
  // The texture is cut at the unshrunk borders, so a shrunk corner still shows its whole corner
  // picture: a 16 pixel border on 64 pixels cuts at a quarter of the uv width.
  const float us[4] = {uvRect_.x, uvRect_.x + uvRect_.width * (border_.x / texW),
                       uvRect_.x + uvRect_.width * (1 - border_.z / texW), uvRect_.x + uvRect_.width};
  const float vs[4] = {uvRect_.y, uvRect_.y + uvRect_.height * (border_.y / texH),
                       uvRect_.y + uvRect_.height * (1 - border_.w / texH), uvRect_.y + uvRect_.height};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      DrawPart(context, model, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
               {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]});
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::UiImage, "Image")
