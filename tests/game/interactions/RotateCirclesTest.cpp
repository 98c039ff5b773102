#include <gtest/gtest.h>

#include <cmath>

#include "game/interactions/RotateCirclesController.h"
#include "tests/game/interactions/MiniGameFixture.h"

using plumwick::Circle;
using plumwick::RotateCirclesController;
using State = RotateCirclesController::State;

namespace {

// Two circles: A turned a quarter (90 degrees), B upright. The controller's own object can be
// pressed too.
constexpr const char* kScene = R"({"objects": [
  {"name": "Puzzle", "transform": {"localPosition": [0, 2.5, 0]},
   "components": [{"type": "RotateCirclesController", "_stageOrder": 0,
                   "_circles": [{"object": "Puzzle/A"}, {"object": "Puzzle/B"}]},
                  {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
                  {"type": "RecordAction"}],
   "children": [
     {"name": "A", "transform": {"localPosition": [-1, -2.5, 0], "localEulerAngles": [0, 0, 90]},
      "components": [{"type": "Circle"}, {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}]},
     {"name": "B", "transform": {"localPosition": [1, -2.5, 0]},
      "components": [{"type": "Circle"}, {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}]}]}
]})";

class CirclesTest : public MiniGameFixture {
 protected:
  CirclesTest() {
    BuildAndStart(kScene);
    puzzle = Find<RotateCirclesController>("Puzzle");
    record = Find<RecordAction>("Puzzle");
    a = engine::SceneObject::Find("Puzzle/A");
    b = engine::SceneObject::Find("Puzzle/B");
    Frames(1);
  }
  static float Angle(engine::SceneObject* o) { return o->GetTransform().EulerAngles().z; }
  // One tap and the whole quarter turn.
  void Turn(engine::SceneObject* circle) {
    Tap(circle);
    // With the two frames Tap runs after the press, nearly 0.4 s pass. A shorter wait could leave
    // the circle turning, and the next tap would be ignored.
    Seconds(0.35f);
  }

  RotateCirclesController* puzzle;
  RecordAction* record;
  engine::SceneObject* a;
  engine::SceneObject* b;
};

// A stays at 90 throughout, so B's return to 0 does not solve the puzzle and all four taps are
// accepted.
TEST_F(CirclesTest, FourTapsBringACircleBackToExactlyItsStartingAngle) {
  ASSERT_EQ(a->GetComponent<Circle>()->Controller(), puzzle);
  // Clockwise quarter turns of B from upright: 270, 180, 90, and home to 0, each angle exact.
  for (float expected : {270.0f, 180.0f, 90.0f, 0.0f}) {
    Turn(b);
    EXPECT_EQ(Angle(b), expected);
  }
  EXPECT_EQ(b->GetTransform().Rotation().z, 0.0f);
  EXPECT_EQ(record->runs, 0) << "A is still turned";
}

// A needs one turn, 90 to 0, and B is upright already. The first wait ends inside the turn, the
// further 0.15 s takes it past the end.
TEST_F(CirclesTest, TheActionsRunWhenAQuarterTurnEndsWithEveryCircleUpright) {
  Tap(a);
  Seconds(0.2f);
  EXPECT_EQ(puzzle->CurrentState(), State::Rotation);
  float midway = Angle(a);
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 90);
  EXPECT_EQ(record->runs, 0);
  Seconds(0.15f);
  EXPECT_EQ(Angle(a), 0);
  EXPECT_EQ(record->runs, 1);
  EXPECT_EQ(puzzle->CurrentState(), State::WaitForFinish);
  Turn(b);
  EXPECT_EQ(Angle(b), 0) << "no turns once solved";
}

// B passes through 270, 180 and 90 before it is back at 0, while A needs one turn only. The
// actions may start only when B's fourth turn ends.
TEST_F(CirclesTest, AnUprightCircleTurnedNeedsThreeMoreTurnsAndTapsDuringATurnAreIgnored) {
  Turn(b);  // B leaves upright
  Turn(a);  // A comes upright, but B is out
  EXPECT_EQ(record->runs, 0);
  Tap(b);
  Tap(a);  // during B's turn: ignored
  Seconds(0.35f);
  EXPECT_EQ(Angle(a), 0);
  EXPECT_EQ(Angle(b), 180);
  Turn(b);
  Turn(b);
  EXPECT_EQ(record->runs, 1);
}

TEST_F(CirclesTest, UprightCirclesWaitForATurnAndAPressOnTheControllerStartsTheActions) {
  a->GetTransform().SetEulerAngles({0, 0, 0});
  Seconds(0.5f);
  EXPECT_EQ(record->runs, 0) << "the check runs only when a turn ends";
  Tap(&puzzle->Owner());
  EXPECT_EQ(record->runs, 1) << "a press on the controller itself, solved or not";
}

TEST_F(CirclesTest, ASleepingPuzzleIgnoresTaps) {
  puzzle->SetIsAwake(false);
  Turn(a);
  EXPECT_EQ(Angle(a), 90);
}

// Kept apart from CirclesTest, whose constructor would build the two listed circles first.
class UnlistedCircles : public MiniGameFixture {};

// Odd goes from 180 to 90, so it is still not upright when the check passes.
TEST_F(UnlistedCircles, WithNoCirclesListedTheFirstCompletedTurnOfAnyOfItsCirclesSolvesIt) {
  BuildAndStart(R"({"objects": [
    {"name": "Puzzle", "components": [{"type": "RotateCirclesController", "_stageOrder": 0}, {"type": "RecordAction"}],
     "children": [{"name": "Odd", "transform": {"localEulerAngles": [0, 0, 180]},
                   "components": [{"type": "Circle"}, {"type": "CircleCollider2D", "isTrigger": true}]}]}]})");
  Frames(1);
  Tap(engine::SceneObject::Find("Puzzle/Odd"));
  Seconds(0.35f);
  EXPECT_EQ(Find<RecordAction>("Puzzle")->runs, 1) << "nothing listed, so nothing is out of place";
}

TEST(CircleAlone, WithoutAParentACircleHasNoPuzzle) {
  engine::Engine engine;
  auto* circle = engine::SceneObject::Create("Loose")->AddComponent<Circle>();
  EXPECT_EQ(circle->Controller(), nullptr);
  circle->Owner().SendMessage(plumwick::kOnInputDown, plumwick::InputHit{});  // nothing to ask, no fault
}

}  // namespace

namespace {

TEST_F(CirclesTest, TheHintTapsTheFirstCircleThatIsNotUpright) {
  auto* hint = engine::SceneObject::Create("Hint")->AddComponent<engine::Animator>();
  EXPECT_TRUE(puzzle->HasNotify());
  puzzle->ShowNotify(hint);
  EXPECT_NEAR(hint->GetTransform().Position().x, -1, 1e-4) << "A, turned a quarter";
  a->GetTransform().SetLocalEulerAngles({0, 0, 0});
  b->GetTransform().SetLocalEulerAngles({0, 0, 180});
  puzzle->ShowNotify(hint);
  EXPECT_NEAR(hint->GetTransform().Position().x, 1, 1e-4) << "A is upright now: B";
}

}  // namespace
