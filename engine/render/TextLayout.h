// TextLayout: alignment of a block of text inside a box, for text labels.
//
// Notes
// - Horizontal alignment also decides how the lines of a wrapped text line up with each other;
//   the rasteriser does that part (TextCache). Placing the whole block in the label's rectangle,
//   horizontally and vertically, is `AlignInRect`.
// - Units are the caller's (world units or canvas pixels), y upwards.
#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// The rectangle of a `size` block placed inside `box`. A block larger than the box overflows
// it evenly (centre), to the right (left-aligned), downwards (top-aligned), and so on.
Rect AlignInRect(Rect box, Vector2 size, HorizontalAlignment horizontal, VerticalAlignment vertical);

}  // namespace engine
