// PuzzleItem: an optional mark on a piece shape of a puzzle pack. Its factor multiplies the
// piece's size in its side-panel slot, x and y separately, for outlines so wide or tall that the
// slot's own fitting would leave them too small for a child's finger.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"

namespace plumwick {

class PuzzleItem : public engine::Component {
 public:
  engine::Vector2 scaleKoef{1, 1};

  static void Describe(engine::TypeDescription<PuzzleItem>& t) { t.Field("scaleKoef", &PuzzleItem::scaleKoef); }
};

}  // namespace plumwick
