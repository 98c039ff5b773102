/*
 * Places a block in a box by working out each axis on its own.
 */
#include "engine/render/TextLayout.h"

namespace engine {

Rect AlignInRect(Rect box, Vector2 size, HorizontalAlignment horizontal, VerticalAlignment vertical) {
  float x = box.x;
  // A larger block gives a negative offset: width 140 in a box of 100 starts 20 left of it.
  if (horizontal == HorizontalAlignment::Center) x = box.x + (box.width - size.x) / 2;
  if (horizontal == HorizontalAlignment::Right) x = box.xMax() - size.x;
  float y = box.yMax() - size.y;  // top
  if (vertical == VerticalAlignment::Middle) y = box.y + (box.height - size.y) / 2;
  if (vertical == VerticalAlignment::Bottom) y = box.y;
  return {x, y, size.x, size.y};
}

}  // namespace engine
