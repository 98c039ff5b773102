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
  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  int FontSize() const { return _fontSize; }
  void SetFontSize(int size) { _fontSize = size; }
  HorizontalAlignment Horizontal() const { return _horizontal; }
  VerticalAlignment Vertical() const { return _vertical; }
  void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    _horizontal = horizontal;
    _vertical = vertical;
  }
  bool Wrap() const { return _wrap; }
  void SetWrap(bool wrap) { _wrap = wrap; }

  // The text as it would be drawn now (empty for empty text or a zero scale).
  RenderedText Render() const;

  void Draw(UiDrawContext& context) override;

  static void Describe(TypeDescription<TextLabel>& t) {
    t.Base<Graphic>();
    t.Field("text", &TextLabel::_text).Field("fontSize", &TextLabel::_fontSize);
    t.Field("horizontalAlignment", &TextLabel::_horizontal).Field("verticalAlignment", &TextLabel::_vertical);
    t.Field("wrap", &TextLabel::_wrap);
  }

 private:
  // Screen pixels per interface unit of this element, under `canvas` (its root canvas, or none).
  float PixelScale(const Canvas* canvas) const;
  // The text as drawn at that many screen pixels per unit.
  RenderedText RenderAt(float scale) const;

  std::string _text;
  int _fontSize = 32;
  HorizontalAlignment _horizontal = HorizontalAlignment::Left;
  VerticalAlignment _vertical = VerticalAlignment::Top;
  bool _wrap = true;
};

}  // namespace engine
