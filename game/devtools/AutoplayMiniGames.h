// AutoplayMiniGames: how the autoplayer plays the mini-games of a living picture, always through
// the touch queue, reading the scene only to decide where to touch:
//   DragActionController      drags the object from the controller to its target
//   DirtActionController      rubs the dirt in zigzag strokes, a little offset each time, until
//                             the controller finishes
//   RotateCirclesController   taps the circles that are not upright, as often as each needs
//   WaterAndPipesController   searches the turns that connect the inlet to the outlet (the fewest
//                             taps, at least one) and taps the first pipe that needs a turn
//   ClickActionController     taps the centre; a rising balloon is tapped where it will be
// Each waits while its mini-game is busy (a glide, a turn, the water, the fade).
#pragma once

#include <cstdint>
#include <vector>

#include "game/devtools/AutoplayStrategy.h"

namespace plumwick {

// The pipe puzzle as the autoplayer thinks about it: each pipe's cell, its openings when not
// turned and its turns.
struct PipePlan {
  struct Piece {
    int32_t x = 0, y = 0;
    bool open[4] = {false, false, false, false};  // Left, Top, Right, Bottom, unturned
    int32_t rotation = 0;
  };
  std::vector<Piece> pieces;
  int32_t startPiece = -1, endPiece = -1;  // index of the inlet's and the outlet's pipe
  int32_t startSide = 0, endSide = 0;

  // Whether water from the inlet reaches the outlet with the pieces turned as in `rotations`.
  bool Connected(const std::vector<int32_t>& rotations) const;
  // The quarter turns each piece needs for the fewest taps (at least one in all) that connect
  // the inlet to the outlet; empty when no turns do (or the puzzle is too big to search).
  std::vector<int32_t> SolvingTurns() const;
};

// Quarter turns (clockwise, 90 degrees each) a circle at `degrees` needs to stand upright.
int32_t TurnsToUpright(float degrees);

}  // namespace plumwick
