#include "engine/ui/TextLabel.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"

namespace engine {

float TextLabel::PixelScale(const Canvas* canvas) const {
  const RectTransform* rt = GetRectTransform();
  if (!rt) return 0.0f;
  // The absolute value keeps the scale positive for an element mirrored vertically.
  return std::fabs(rt->LossyScale().y) * (canvas ? canvas->PixelsPerUnit() : 1.0f);
}

RenderedText TextLabel::Render() const { return RenderAt(PixelScale(Canvas::RootOf(Owner()))); }

RenderedText TextLabel::RenderAt(float scale) const {
  const RectTransform* rt = GetRectTransform();
  if (!rt || _text.empty() || scale <= 1e-4f || _fontSize <= 0) return {};
  int pixelSize = std::max(1, static_cast<int>(std::lround(_fontSize * scale)));
  int wrapWidth = _wrap ? std::max(1, static_cast<int>(std::floor(rt->GetRect().width * scale))) : 0;
  try {
    return TextCache::Shared().Get(_text, pixelSize, wrapWidth, _horizontal);
  } catch (const FontError& e) {
    // No font on this machine: the label stays empty instead of stopping the frame.
    static bool logged = false;
    if (!logged) Log::Error(std::string("Text labels cannot be drawn: ") + e.what());
    logged = true;
    return {};
  }
}

void TextLabel::Draw(UiDrawContext& context) {
  // Looked up once: the root canvas takes a walk up the tree.
  const Canvas* canvas = Canvas::RootOf(Owner());
  const float scale = PixelScale(canvas);
  RenderedText rendered = RenderAt(scale);
  if (!rendered.texture) return;
  const RectTransform& rt = *GetRectTransform();
  engine::Rect block = AlignInRect(rt.GetRect(), {rendered.width / scale, rendered.height / scale}, _horizontal, _vertical);
  const Matrix4x4& model = rt.LocalToWorldMatrix();
  Quad q;
  q.corners = {model.MultiplyPoint({block.xMin(), block.yMin(), 0}), model.MultiplyPoint({block.xMax(), block.yMin(), 0}),
               model.MultiplyPoint({block.xMax(), block.yMax(), 0}), model.MultiplyPoint({block.xMin(), block.yMax(), 0})};
  // Whole screen pixels: a texel per screen pixel keeps the glyphs crisp.
  const Vector2 screen = canvas ? canvas->WorldToScreenPoint(q.corners[0]) : Vector2{q.corners[0].x, q.corners[0].y};
  const Vector3 snapped = canvas ? canvas->ScreenToWorldPoint({std::round(screen.x), std::round(screen.y)})
                                 : Vector3{std::round(screen.x), std::round(screen.y), 0};
  const Vector3 offset{snapped.x - q.corners[0].x, snapped.y - q.corners[0].y, 0};
  for (Vector3& c : q.corners) c += offset;
  q.color = DrawColor();
  q.material = DrawingMaterial(UiDrawContext::TextMaterial());
  q.texture = rendered.texture.Get();
  context.Submit(q);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::TextLabel, "TextLabel")
