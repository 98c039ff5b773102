#include "engine/ui/TextLabel.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace engine {

float TextLabel::PixelScale() const {
  const RectTransform* rt = GetRectTransform();
  return rt ? std::fabs(rt->LossyScale().y) : 0.0f;
}

RenderedText TextLabel::Render() const {
  const RectTransform* rt = GetRectTransform();
  float scale = PixelScale();
  if (!rt || text_.empty() || scale <= 1e-4f || fontSize_ <= 0) return {};
  int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
  int wrapWidth = wrap_ ? std::max(1, static_cast<int>(std::floor(rt->GetRect().width * scale))) : 0;
  try {
    return TextCache::Shared().Get(text_, pixelSize, wrapWidth, horizontal_);
  } catch (const FontError& e) {
    // No font on this machine: the label stays empty instead of stopping the frame.
    static bool logged = false;
    if (!logged) Log::Error(std::string("Text labels cannot be drawn: ") + e.what());
    logged = true;
    return {};
  }
}

void TextLabel::Draw(UiDrawContext& context) {
  RenderedText rendered = Render();
  if (!rendered.texture) return;
  const RectTransform& rt = *GetRectTransform();
  float scale = PixelScale();
  engine::Rect block = AlignInRect(rt.GetRect(), {rendered.width / scale, rendered.height / scale}, horizontal_, vertical_);
  const Matrix4x4& model = rt.LocalToWorldMatrix();
  Quad q;
  q.corners = {model.MultiplyPoint({block.xMin(), block.yMin(), 0}), model.MultiplyPoint({block.xMax(), block.yMin(), 0}),
               model.MultiplyPoint({block.xMax(), block.yMax(), 0}), model.MultiplyPoint({block.xMin(), block.yMax(), 0})};
  // Whole pixels: a texel per screen pixel keeps the glyphs crisp.
  Vector3 offset{std::round(q.corners[0].x) - q.corners[0].x, std::round(q.corners[0].y) - q.corners[0].y, 0};
  for (Vector3& c : q.corners) c += offset;
  q.color = DrawColor();
  q.material = DrawingMaterial(UiDrawContext::TextMaterial());
  q.texture = rendered.texture.Get();
  context.Submit(q);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::TextLabel, "TextLabel")
