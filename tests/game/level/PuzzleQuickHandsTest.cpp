// Fast hands on the puzzle board, through the real touch path (the touch queue, the event system,
// the slots): drops, grabs and landings that overlap by a few frames never leave a piece that
// cannot be placed, never count a piece twice, and never pull a piece from under the finger.
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "tests/game/level/PuzzleFixture.h"

namespace puzzle_test {
namespace {

using engine::Vector2;
using engine::Vector3;

class PuzzleQuickHands : public PuzzleFixture {
 protected:
  PuzzleQuickHands() {
    engine::Input::Reset();
    engine::InputSystem::Install();
  }
  ~PuzzleQuickHands() override { engine::Input::Reset(); }

  static Vector2 ScreenOf(Vector3 world) { return {640 + world.x * 100, 360 + world.y * 100}; }
  // One finger of a touch screen: down, one move and up, a frame each (0.06 s in all).
  void Flick(Vector2 from, Vector2 to, int finger = 1) {
    engine::Input::Queue({finger, from, engine::FingerAction::Down});
    Frames(1);
    engine::Input::Queue({finger, to, engine::FingerAction::Move});
    Frames(1);
    engine::Input::Queue({finger, to, engine::FingerAction::Up});
    Frames(1);
  }
  // The piece of slot `id` dragged onto its place.
  void Lay(int id) { Flick(ScreenOf(Slot(id)->GetButtonPosition()), ScreenOf(Slot(id)->DragTarget())); }
  // Every piece still in the panel laid, one after the other, with time to land; the pieces placed.
  int LayTheRest() {
    int laid = 0;
    for (int tries = 0; tries < 12 && board->ItemToPlace() > 0; ++tries) {
      for (int id = 0; id < 12; ++id)
        if (Slot(id)->Owner().ActiveSelf() && Slot(id)->GetDragged() && Slot(id)->State() == State::Stay) {
          Lay(id);
          ++laid;
          break;
        }
      Wait(0.3f);
    }
    return laid;
  }
  // Every piece of pack 1 sits in its place.
  void ExpectEveryPieceInPlace(const std::vector<engine::Transform*>& pieces, const std::vector<Vector3>& targets) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_NEAR(pieces[i]->Position().x, targets[i].x, 1e-3f) << "piece " << i;
      EXPECT_NEAR(pieces[i]->Position().y, targets[i].y, 1e-3f) << "piece " << i;
    }
  }
  void Remember(std::vector<engine::Transform*>& pieces, std::vector<Vector3>& targets) {
    for (int id = 0; id < 3; ++id) {
      pieces.push_back(Slot(id)->GetDragged());
      targets.push_back(Slot(id)->DragTarget());
    }
  }
};

// The last piece in the panel dropped in the open just before a piece from an earlier slot lands.
TEST_F(PuzzleQuickHands, ADropInTheOpenJustBeforeALandingLeavesNoSlotCatchingTouches) {
  Open(1);
  std::vector<engine::Transform*> pieces;
  std::vector<Vector3> targets;
  Remember(pieces, targets);
  Lay(0);  // lands 0.2 s after its drop
  Frames(3);
  Flick(ScreenOf(Slot(2)->GetButtonPosition()), {900, 150});  // missed: waits 0.1 s for a new grab
  ASSERT_EQ(Slot(2)->State(), State::Wait);
  Wait(1.0f);
  for (int id = 0; id < 3; ++id)
    EXPECT_EQ(Slot(id)->GetTransform().LocalScale().x, 1) << "slot " << id << " still catches touches everywhere";
  EXPECT_EQ(LayTheRest(), 2);
  EXPECT_EQ(board->ItemToPlace(), 0) << "the puzzle can be finished";
  ExpectEveryPieceInPlace(pieces, targets);
}

// Two pieces laid 0.06 s apart, the second from a later slot: each landing counts its own piece.
TEST_F(PuzzleQuickHands, TwoLandingsCloseTogetherEachCountTheirOwnPiece) {
  Open(1);
  std::vector<engine::Transform*> pieces;
  std::vector<Vector3> targets;
  Remember(pieces, targets);
  Lay(0);
  Lay(1);
  Wait(0.6f);
  EXPECT_EQ(board->ItemToPlace(), 1);
  EXPECT_NEAR(pieces[1]->Position().x, targets[1].x, 1e-3f) << "the second piece was not passed back up the panel";
  EXPECT_NEAR(pieces[1]->Position().y, targets[1].y, 1e-3f) << "the second piece was not passed back up the panel";
  EXPECT_EQ(Slot(0)->GetDragged(), pieces[2]) << "the last piece moved up to the first slot";
  EXPECT_EQ(LayTheRest(), 1);
  EXPECT_EQ(board->ItemToPlace(), 0);
  ExpectEveryPieceInPlace(pieces, targets);
}

// The last two pieces laid close together: the finish runs once.
TEST_F(PuzzleQuickHands, TheLastTwoPiecesLaidCloseTogetherFinishThePuzzleOnce) {
  Open(1);
  std::vector<engine::Transform*> pieces;
  std::vector<Vector3> targets;
  Remember(pieces, targets);
  const int fadesBefore = Count("Activate preloader Fade");
  Lay(0);
  Wait(0.8f);  // landed, and the others moved up
  Lay(0);
  Lay(1);
  Wait(0.4f);
  EXPECT_EQ(board->ItemToPlace(), 0);
  ExpectEveryPieceInPlace(pieces, targets);
  Wait(2.0f);
  EXPECT_EQ(Count("Activate preloader Fade") - fadesBefore, 1) << "the finish runs once";
  EXPECT_EQ(board->ItemToPlace(), 0) << "counted once each";
}

// A piece grabbed right after another was dropped stays under the finger when that one lands.
TEST_F(PuzzleQuickHands, APieceGrabbedJustAfterADropStaysUnderTheFingerWhenTheDropLands) {
  Open(1);
  engine::Transform* held = Slot(1)->GetDragged();
  const Vector3 heldTarget = Slot(1)->DragTarget();
  Lay(0);
  const Vector2 grab = ScreenOf(Slot(1)->GetButtonPosition());
  engine::Input::Queue({1, grab, engine::FingerAction::Down});
  Frames(1);
  engine::Input::Queue({1, {700, 150}, engine::FingerAction::Move});
  Frames(12);  // the first piece lands meanwhile
  EXPECT_NEAR(held->Position().x, 0.6f, 1e-3f) << "still under the finger";
  EXPECT_NEAR(held->Position().y, -2.1f, 1e-3f) << "still under the finger";
  engine::Input::Queue({1, ScreenOf(heldTarget), engine::FingerAction::Move});
  Frames(1);
  engine::Input::Queue({1, ScreenOf(heldTarget), engine::FingerAction::Up});
  Wait(0.5f);
  EXPECT_EQ(board->ItemToPlace(), 1);
  EXPECT_NEAR(held->Position().x, heldTarget.x, 1e-3f);
  EXPECT_NEAR(held->Position().y, heldTarget.y, 1e-3f);
  EXPECT_EQ(LayTheRest(), 1);
  EXPECT_EQ(board->ItemToPlace(), 0);
}

}  // namespace
}  // namespace puzzle_test
