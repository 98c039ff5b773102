// TextLayout: alignment of a block of text inside a box, and line breaking by a script's rules,
// for text labels.
//
// Notes
// - Horizontal alignment also decides how the lines of a wrapped text line up with each other;
//   the rasteriser does that part (TextCache). Placing the whole block in the label's rectangle,
//   horizontally and vertically, is `AlignInRect`.
// - Units are the caller's (world units or canvas pixels), y upwards.
// - `BreakLines` breaks Japanese (and other CJK) text as its readers expect: between any two
//   characters, except that no line starts with a small kana, a prolonged-sound mark or a closing
//   mark (、。」） ...) and none ends with an opening mark (「（ ...); and a last line of a single
//   character is avoided by moving one more character down to it. Words of other scripts still
//   break only at spaces, and "\n" always breaks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// The rectangle of a `size` block placed inside `box`. A block larger than the box overflows
// it evenly (centre), to the right (left-aligned), downwards (top-aligned), and so on.
Rect AlignInRect(Rect box, Vector2 size, HorizontalAlignment horizontal, VerticalAlignment vertical);

// True when the UTF-8 text holds a character of a script written without spaces (kana, kanji, hangul).
bool HasCjk(std::string_view text);

// The lines of `text` (UTF-8) no wider than `maxWidth` where the rules allow, `width` measuring a
// piece of text in the same units. A piece that cannot be broken stays whole, however wide.
std::vector<std::string> BreakLines(std::string_view text, float maxWidth,
                                    const std::function<float(std::string_view)>& width);

}  // namespace engine
