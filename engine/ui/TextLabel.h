// TextLabel: a line or a paragraph of text in its rectangle — size, colour, alignment, and
// wrapping to the rectangle's width. Drawn from the shared text cache with the "UI/Text" shader.
//
// Notes
// - The text is rasterised at the size it has on the screen (font size × the element's world
//   scale, which includes the canvas's scale, × the canvas's pixels per world unit), and placed
//   on whole screen pixels, so it stays sharp on every screen and under a camera's canvas too.
// - Japanese (and any text the main face lacks) is set in the Japanese face by the text cache.
// - The block of text is placed in the rectangle by the alignment; text wider or taller than
//   the rectangle overflows it as TextLayout describes.
// - Fields: those of Graphic, "text", "fontSize" (32, interface units), "horizontalAlignment"
//   (0 left, 1 centre, 2 right), "verticalAlignment" (0 top, 1 middle, 2 bottom), "wrap" (true).
#pragma once

#include <string>

#include "engine/render/TextCache.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;

class TextLabel : public Graphic {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  HorizontalAlignment Horizontal() const { return horizontal_; }
  VerticalAlignment Vertical() const { return vertical_; }
  void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
  }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }

  // The text as it would be drawn now (empty for empty text or a zero scale).
  RenderedText Render() const;

  void Draw(UiDrawContext& context) override;

  static void Describe(TypeDescription<TextLabel>& t) {
    t.Base<Graphic>();
    t.Field("text", &TextLabel::text_).Field("fontSize", &TextLabel::fontSize_);
    t.Field("horizontalAlignment", &TextLabel::horizontal_).Field("verticalAlignment", &TextLabel::vertical_);
    t.Field("wrap", &TextLabel::wrap_);
  }

 private:
  // Screen pixels per interface unit of this element, under `canvas` (its root canvas, or none).
  float PixelScale(const Canvas* canvas) const;
  // The text as drawn at that many screen pixels per unit.
  RenderedText RenderAt(float scale) const;

  std::string text_;
  int fontSize_ = 32;
  HorizontalAlignment horizontal_ = HorizontalAlignment::Left;
  VerticalAlignment vertical_ = VerticalAlignment::Top;
  bool wrap_ = true;
};

}  // namespace engine
