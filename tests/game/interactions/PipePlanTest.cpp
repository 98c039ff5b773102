#include <gtest/gtest.h>

#include <vector>

#include "game/devtools/AutoplayMiniGames.h"

using plumwick::PipePlan;

namespace {

// A row of three pipes from an inlet on the left of (0, 0) to an outlet on the right of (2, 0).
PipePlan Row(int r0, int r1, int r2, bool middleIsElbow = false) {
  PipePlan plan;
  auto piece = [](int x, bool l, bool t, bool r, bool b, int rotation) {
    PipePlan::Piece p;
    p.x = x;
    p.open[0] = l, p.open[1] = t, p.open[2] = r, p.open[3] = b;
    p.rotation = rotation;
    return p;
  };
  plan.pieces = {piece(0, true, false, true, false, r0),
                 middleIsElbow ? piece(1, false, true, true, false, r1) : piece(1, true, false, true, false, r1),
                 piece(2, true, false, true, false, r2)};
  plan.startPiece = 0, plan.endPiece = 2;
  plan.startSide = 0, plan.endSide = 2;
  return plan;
}

TEST(PipePlan, TheSearchFindsTheFewestTurnsAndAtLeastOne) {
  struct Case {
    PipePlan plan;
    std::vector<int32_t> turns;
  };
  const Case cases[] = {
      {Row(1, 0, 0), {1, 0, 0}},  // the inlet pipe stands up: one turn
      {Row(1, 1, 1), {1, 1, 1}},
      {Row(3, 0, 1), {1, 0, 1}},  // three turns and one: a fourth and a second bring them back
      {Row(0, 0, 0), {2, 0, 0}},  // solved already: the check needs a turn, and a straight pipe needs two
      {Row(0, 0, 0, true), {}},   // an elbow can never join left and right: no answer
  };
  for (const Case& c : cases) EXPECT_EQ(c.plan.SolvingTurns(), c.turns);
}

TEST(PipePlan, ConnectionNeedsBothSidesOpenAndTheOutletOpenOutwards) {
  PipePlan plan = Row(0, 0, 0);
  EXPECT_TRUE(plan.Connected({0, 0, 0}));
  EXPECT_TRUE(plan.Connected({2, 2, 2})) << "a straight pipe turned twice is the same pipe";
  EXPECT_FALSE(plan.Connected({0, 1, 0})) << "the middle one stands up";
  plan.endSide = 1;
  EXPECT_FALSE(plan.Connected({0, 0, 0})) << "reached, but closed towards the outlet";
}

TEST(CircleTurns, QuarterTurnsToUpright) {
  EXPECT_EQ(plumwick::TurnsToUpright(0), 0);
  EXPECT_EQ(plumwick::TurnsToUpright(90), 1);
  EXPECT_EQ(plumwick::TurnsToUpright(180), 2);
  EXPECT_EQ(plumwick::TurnsToUpright(270), 3);
  EXPECT_EQ(plumwick::TurnsToUpright(359.99f), 0);
}

}  // namespace
