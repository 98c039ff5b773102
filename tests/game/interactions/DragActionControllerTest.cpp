/*
 * Carries a toy towards a target with a simulated finger and checks where it ends up, which state
 * the controller is in and whether the actions ran. The fixture's constructor builds and starts
 * the scene, and the dragging tests then choose the magnet and lite settings before the first
 * press. A normal drag goes from Stay through Drag to ToTarget, then to WaitForFinish on a hit or
 * back to Stay on a miss; lite mode flies from a single press in DragLite. Glides take time, so
 * their results are read after Seconds().
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/interactions/DragActionController.h"
#include "game/tween/TweenObject.h"
#include "tests/game/interactions/MiniGameFixture.h"

using plumwick::DragActionController;
using State = DragActionController::ItemState;

namespace {

// A toy at (-3, 0) to be carried to a target at (3, 0), drop radius 1; the toy has a sprite in
// "Middle" and an inactive shadow sprite in "Back1".
constexpr const char* kScene = R"({"objects": [
  {"name": "Drag", "transform": {"localPosition": [-3, 0, 0]},
   "components": [{"type": "DragActionController", "_stageOrder": 0, "_dragged": {"object": "Drag/Toy"},
                   "_target": {"object": "Target"}, "_maxDistanceToItem": 1.0},
                  {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
                  {"type": "RecordAction"}],
   "children": [{"name": "Toy", "components": [{"type": "SpriteRenderer", "sortingLayerName": "Middle"}],
                 "children": [{"name": "Shadow", "active": false,
                               "components": [{"type": "SpriteRenderer", "sortingLayerName": "Back1"}]}]}]},
  {"name": "Target", "transform": {"localPosition": [3, 0, 0]}},
  {"name": "Hint", "components": [{"type": "Animator"}, {"type": "TweenObject"}]}
]})";

class DragTest : public MiniGameFixture {
 protected:
  DragTest() {
    BuildAndStart(kScene);
    drag = Find<DragActionController>("Drag");
    record = Find<RecordAction>("Drag");
    toy = engine::SceneObject::Find("Drag/Toy");
    Frames(1);
  }
  void Magnet(bool on) { Settings().useMagnet = on; }
  void Lite(bool on) { Settings().liteDrag = on; }
  engine::Vector3 ToyAt() const { return toy->GetTransform().Position(); }
  // Passing true includes the inactive shadow. Each name is followed by a space, so the expected
  // strings end in one too.
  std::string Layers() const {
    std::string s;
    for (auto* r : toy->GetComponentsInChildren<engine::SpriteRenderer>(true)) s += r->SortingLayerName() + " ";
    return s;
  }
  // Presses the toy and moves the finger to (x, y) in ten steps.
  void DragTo(float x, float y) {
    // The press is on the toy's centre, so the toy follows without an offset. For x = 1.5 each
    // step is 4.5 / 10 = 0.45 wide, and the finger stays down at the end.
    Press(&drag->Owner(), {-3, 0});
    for (int i = 1; i <= 10; ++i) MoveTo({-3 + (x + 3) * i / 10.0f, y * i / 10.0f});
  }

  DragActionController* drag;
  RecordAction* record;
  engine::SceneObject* toy;
};

// A drop at a distance from the target, with the magnet off: inside the radius it glides onto
// the target and the actions run; exactly at the radius or beyond it glides back.
struct DropCase {
  float distance;
  bool reaches;
};
class DragDrop : public DragTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DragDrop, GlidesToTheTargetOnlyStrictlyInsideTheRadius) {
  const DropCase c = GetParam();
  Magnet(false);
  Lite(false);
  DragTo(1.5f, 0);
  ASSERT_EQ(drag->DragState(), State::Drag);
  // The target at exactly that distance from where the finger left the toy.
  engine::Vector3 at = ToyAt();
  // Measured from the toy itself: at x = 1.5 a distance of 1.0 puts the target at 2.5, exactly on
  // the radius, which must count as a miss.
  engine::SceneObject::Find("Target")->GetTransform().SetPosition({at.x + c.distance, at.y, 0});
  Release({1.5f, 0});
  // ToTarget covers both glides; whether the drop was a hit shows only once the glide is over.
  EXPECT_EQ(drag->DragState(), State::ToTarget);
  Seconds(0.5f);
  if (c.reaches) {
    EXPECT_EQ(record->runs, 1);
    EXPECT_NEAR(ToyAt().x, at.x + c.distance, 1e-4);
    EXPECT_EQ(drag->DragState(), State::WaitForFinish);
  } else {
    EXPECT_EQ(record->runs, 0);
    EXPECT_NEAR(ToyAt().x, -3, 1e-4) << "glides back to where it was picked up";
    EXPECT_EQ(drag->DragState(), State::Stay);
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, DragDrop,
                         ::testing::Values(DropCase{0.99f, true}, DropCase{1.0f, false}, DropCase{1.5f, false}));

TEST_F(DragTest, TheMagnetCatchesBelowHalfTheRadiusWhileTheFingerIsDownAndTheReleaseDoesNothing) {
  Magnet(true);
  Lite(false);
  DragTo(2.45f, 0);  // 0.55 from the target: more than half the radius, no catch yet
  EXPECT_EQ(drag->DragState(), State::Drag);
  MoveTo({2.6f, 0});  // 0.4 from the target: caught
  EXPECT_EQ(drag->DragState(), State::ToTarget);
  MoveTo({0, 2});  // the finger wanders off; the toy glides on regardless
  // This point is about 3.6 from the target. Judged as a drop it would send the toy back, so
  // arriving shows that the catch had already decided.
  Release({0, 2});
  Seconds(0.4f);
  EXPECT_EQ(record->runs, 1);
  EXPECT_NEAR(ToyAt().x, 3, 1e-4);
  EXPECT_NEAR(ToyAt().y, 0, 1e-4);
}

TEST_F(DragTest, WithoutTheMagnetTheObjectFollowsTheFingerOntoTheTargetUntilTheRelease) {
  Magnet(false);
  Lite(false);
  DragTo(2.9f, 0);
  // At 0.1 from the target the magnet would already have caught the toy; with it off the drag goes
  // on.
  EXPECT_EQ(drag->DragState(), State::Drag);
  EXPECT_NEAR(ToyAt().x, 2.9f, 1e-4);
}

TEST_F(DragTest, TheMovedSpritesAreDrawnInFrontAndGetTheirLayersBackAfterEitherGlide) {
  Magnet(false);
  Lite(false);
  EXPECT_EQ(Layers(), "Middle Back1 ");
  DragTo(0, 1);
  EXPECT_EQ(Layers(), "Forward4 Forward4 ") << "the inactive shadow too";
  // The drop is about 3.16 from the target, so the toy goes back. That glide is still under way
  // after 0.2 s and over after 0.5 s, and the layers are restored only at its end.
  Release({0, 1});
  Seconds(0.2f);
  EXPECT_EQ(Layers(), "Forward4 Forward4 ") << "still in front while it glides back";
  Seconds(0.3f);
  EXPECT_EQ(Layers(), "Middle Back1 ");

  DragTo(3, 0);
  EXPECT_EQ(Layers(), "Forward4 Forward4 ");
  Release({3, 0});
  Seconds(0.4f);
  EXPECT_EQ(record->runs, 1);
  EXPECT_EQ(Layers(), "Middle Back1 ");
}

TEST_F(DragTest, LiteModeFliesToTheTargetFromOnePressAndIgnoresTheRelease) {
  Magnet(false);
  Lite(true);
  toy->GetTransform().SetPosition({-3, 0, 2});  // off the z plane before the pick-up
  Press(&drag->Owner(), {-2.8f, 0.1f});
  EXPECT_EQ(drag->DragState(), State::DragLite);
  EXPECT_FLOAT_EQ(ToyAt().z, 0) << "the toy jumps under the finger first";
  Release({-2.8f, 0.1f});
  EXPECT_EQ(drag->DragState(), State::DragLite);
  // The flight takes about a second: half a second in, the toy is between finger and target, and
  // after 1.05 s it has arrived.
  Seconds(0.5f);
  EXPECT_GT(ToyAt().x, -2.8f);
  EXPECT_LT(ToyAt().x, 3);
  EXPECT_EQ(record->runs, 0);
  Seconds(0.55f);
  EXPECT_EQ(record->runs, 1);
  EXPECT_NEAR(ToyAt().x, 3, 1e-4);
  EXPECT_EQ(Layers(), "Middle Back1 ");
}

TEST_F(DragTest, APressOnASleepingControllerOrDuringAGlideIsIgnored) {
  Magnet(false);
  Lite(false);
  static_cast<plumwick::ActionControllerBase*>(drag)->SetIsAwake(false);
  Press(&drag->Owner(), {-3, 0});
  EXPECT_EQ(drag->DragState(), State::Stay);
  Release({-3, 0});
  drag->SetIsAwake(true);
  DragTo(0, 0);
  Release({0, 0});
  ASSERT_EQ(drag->DragState(), State::ToTarget);
  // A press here must not restart the drag: the toy keeps gliding and still ends at its starting
  // place.
  Press(&drag->Owner(), {-1, 0});
  EXPECT_EQ(drag->DragState(), State::ToTarget);
  Release({-1, 0});
  Seconds(0.5f);
  EXPECT_EQ(drag->DragState(), State::Stay);
  EXPECT_NEAR(ToyAt().x, -3, 1e-4);
}

TEST_F(DragTest, TheHintRestsOnTheObjectForASecondThenTravelsToTheTarget) {
  auto* hint = Find<engine::Animator>("Hint");
  EXPECT_TRUE(drag->HasNotify());
  drag->ShowNotify(hint);
  EXPECT_NEAR(hint->GetTransform().Position().x, -3, 1e-4);
  // The total time is 0.9 s (at rest), 1.5 s (on the way) and 2.1 s (arrived).
  Seconds(0.9f);
  EXPECT_NEAR(hint->GetTransform().Position().x, -3, 1e-4);
  Seconds(0.6f);
  float halfway = hint->GetTransform().Position().x;
  EXPECT_GT(halfway, -3);
  EXPECT_LT(halfway, 3);
  Seconds(0.6f);
  EXPECT_NEAR(hint->GetTransform().Position().x, 3, 1e-4);
}

}  // namespace
