// PackWriter: a pack as game content — one mask picture per piece and the pack's template.
//
//   <resources>/Puzzles/7.json          {"object": {"name": "Puzzles 7", "children": [{"name": "Items",
//                                          "children": [{"name": "Piece1", "transform": {"localPosition":
//                                          [x, y, 0]}, "components": [{"type": "SpriteRenderer",
//                                          "sprite": "Puzzles/7/piece_1"}, ...]}, ...]}]}}
//   <resources>/Puzzles/7/piece_1.png   the piece's mask: white, alpha = how much of each pixel it covers
//
// A piece's position is the centre of its mask in world units from the centre of the view (the
// pack is placed at the puzzle camera), so a mask drawn there at 100 pixels per unit lies exactly
// over its part of the picture. A piece whose outline is unusually wide or tall carries a
// "PuzzleItem" whose "scaleKoef" shows it larger in its slot.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/jigsaw/PackLayout.h"
#include "tools/jigsaw/PackMasks.h"

namespace jigsaw {

// How much larger than usual a piece of this size (in pixels) is shown in its slot: 1 while its
// longer side is less than 1.5 times its shorter one; beyond that 1.1 and more with the ratio, at
// most 1.2. The slot fits a piece's longer side, so a long thin piece would look small there; the
// factor is the same for x and y, so the piece keeps its shape.
double SlotScale(int width, int height);

// The resource path of piece `index` (0-based) of a pack: "Puzzles/7/piece_1".
std::string PieceSpritePath(const std::string& pack, size_t index);

// The template of a pack as JSON text.
std::string PackTemplate(const PackSpec& spec, const std::vector<PieceMask>& masks);

// Writes the masks and then the template below `resources`, and removes mask files of pieces the
// pack no longer has. Throws std::runtime_error naming the file that could not be written.
void WritePack(const std::filesystem::path& resources, const PackSpec& spec, const std::vector<PieceMask>& masks);

}  // namespace jigsaw
