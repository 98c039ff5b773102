// PackLayout: how one pack cuts the picture area — a grid of pieces whose corners and lines are
// shifted a little, every inner edge with its tab, every piece's outline made of its four edges.
//
//   PackLayout layout = BuildLayout({"Puzzles/3", 3, 3});
//   Polyline outline = layout.Outline(4);   // the middle piece, a closed outline
//
// The same spec always gives the same layout: every random choice follows from the pack's name.
#pragma once

#include <string>
#include <vector>

#include "tools/jigsaw/EdgeShape.h"
#include "tools/jigsaw/Geometry.h"

namespace jigsaw {

struct PackSpec {
  std::string name;  // the template's resource path, "Puzzles/7"
  int columns = 1, rows = 1;
  // The how-manieth pack of this grid size it is (0 for the first). Every other one turns its
  // knobs round, so that even two packs of two pieces differ at a glance.
  int variant = 0;
  int PieceCount() const { return columns * rows; }
};

struct Edge {
  Polyline points;   // from its first corner to its second
  bool inner = false;
  TabShape tab;      // for an inner edge: its tab (side relative to the direction of `points`)
  std::pair<size_t, size_t> knob{0, 0};  // for an inner edge: the first and last point of its tab
  int leftPiece = -1, rightPiece = -1;  // pieces to the left and right of the direction; -1 outside
  // The piece whose knob this is, and the piece with the blank (inner edges only).
  int TabPiece() const { return tab.side > 0 ? rightPiece : leftPiece; }
  int BlankPiece() const { return tab.side > 0 ? leftPiece : rightPiece; }
};

struct PieceSide {
  int edge = 0;
  bool reversed = false;  // walked from its second corner to its first
};

struct Piece {
  int column = 0, row = 0;       // row 0 is the bottom row
  std::vector<PieceSide> sides;  // bottom, right, top, left: anticlockwise round the piece
};

struct PackLayout {
  PackSpec spec;
  std::vector<Edge> edges;
  std::vector<Piece> pieces;  // row by row from the bottom, left to right

  // The closed outline of a piece, anticlockwise, without repeating its first point.
  Polyline Outline(int piece) const;
};

// The smallest distance, in pixels, between a tab of one of the piece's sides and any other side:
// how close two knobs, or a knob and an edge, come inside the piece.
double Clearance(const PackLayout& layout, int piece);

// Draws the layout until no outline crosses itself and every piece keeps a clearance of 12% of the
// grid's smaller cell side; each try follows from the pack's name. Throws std::invalid_argument
// for a grid of no pieces, and std::logic_error when no try succeeds.
PackLayout BuildLayout(const PackSpec& spec);

}  // namespace jigsaw
