// PackCatalogue: every pack the game loads — "Puzzles/1" to "Puzzles/23" (4 to 12 pieces) and
// "SmallPuzzles/1" to "SmallPuzzles/10" (2 to 6 pieces, for the youngest) — with its grid.
#pragma once

#include <vector>

#include "tools/jigsaw/PackLayout.h"

namespace jigsaw {

const std::vector<PackSpec>& Catalogue();

}  // namespace jigsaw
