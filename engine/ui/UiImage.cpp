#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiImage::DrawPart(UiDrawContext& context, const Matrix4x4& model, engine::Rect local, engine::Rect uv) const {
  if (local.width <= 0 || local.height <= 0) return;
  Quad q;
  q.corners = {model.MultiplyPoint({local.xMin(), local.yMin(), 0}), model.MultiplyPoint({local.xMax(), local.yMin(), 0}),
               model.MultiplyPoint({local.xMax(), local.yMax(), 0}), model.MultiplyPoint({local.xMin(), local.yMax(), 0})};
  q.uv = uv;
  q.color = DrawColor();
  q.material = DrawingMaterial(UiDrawContext::DefaultMaterial());
  q.texture = _texture.Get();
  context.Submit(q);
}

void UiImage::Draw(UiDrawContext& context) {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return;
  // With the interface's own material an image whose colour has no alpha left once it is a
  // vertex colour (whole steps of 1/255) leaves every pixel under it as it was: it is not drawn
  // at all (a touch area, say). It still takes raycasts.
  if (!_material && std::lround(Clamp01(DrawColor().a) * 255.0f) == 0) return;
  engine::Rect local = rt->GetRect();
  const Matrix4x4& model = rt->LocalToWorldMatrix();
  Texture* texture = _texture.Get();
  if (_imageType == ImageType::Sliced && texture) {
    DrawSliced(context, model, local);
    return;
  }
  if (_preserveAspect && texture && local.width > 0 && local.height > 0) {
    float pictureAspect = (texture->Width() * _uvRect.width) / std::max(1e-6f, texture->Height() * _uvRect.height);
    float rectAspect = local.width / local.height;
    Vector2 centre = local.center();
    if (pictureAspect > rectAspect) local.height = local.width / pictureAspect;
    else local.width = local.height * pictureAspect;
    local.x = centre.x - local.width / 2;
    local.y = centre.y - local.height / 2;
  }
  DrawPart(context, model, local, _uvRect);
}

void UiImage::DrawSliced(UiDrawContext& context, const Matrix4x4& model, engine::Rect local) const {
  const Texture& texture = *_texture.Get();
  float texW = std::max(1e-6f, texture.Width() * _uvRect.width);
  float texH = std::max(1e-6f, texture.Height() * _uvRect.height);
  float left = _border.x, bottom = _border.y, right = _border.z, top = _border.w;
  // Borders wider than the rectangle shrink in proportion, so the corners never overlap.
  if (left + right > local.width && left + right > 0) {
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
  const float us[4] = {_uvRect.x, _uvRect.x + _uvRect.width * (_border.x / texW),
                       _uvRect.x + _uvRect.width * (1 - _border.z / texW), _uvRect.x + _uvRect.width};
  const float vs[4] = {_uvRect.y, _uvRect.y + _uvRect.height * (_border.y / texH),
                       _uvRect.y + _uvRect.height * (1 - _border.w / texH), _uvRect.y + _uvRect.height};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      DrawPart(context, model, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
               {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]});
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::UiImage, "Image")
