// A side-panel slot and its piece: fitting into the slot, following the finger, the strict snap
// distance, the magnet, the grace grab after a miss, the second finger, flights that cannot be
// interrupted, and resting pieces following their slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadMesh.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/RendererLayer.h"
#include "tests/game/level/PuzzleFixture.h"

namespace puzzle_test {
namespace {

using engine::Vector3;

class DragPuzzleItemTest : public PuzzleFixture {
 protected:
  std::string Shader(DragPuzzleItem* slot) {
    return slot->GetDragged()->Owner().GetComponent<engine::QuadMesh>()->DrawingMaterial()->ShaderName();
  }
  int Order(DragPuzzleItem* slot) {
    return slot->GetDragged()->Owner().GetComponent<engine::QuadMesh>()->SortingOrder();
  }
};

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(DragPuzzleItemTest, ADealtPieceFitsItsSlotAndRestsOverIt) {
  Open(1);
  struct Case {
    Vector3 target, slotScale, fullScale;
  };
  const Case cases[] = {
      {kTopLeft, {0.9f, 0.9f, 0}, {1, 1, 0}},
      {kWide, {0.9f, 0.45f, 0}, {2, 1, 0}},   // a wide piece keeps the width
      {kTall, {0.9f, 0.9f, 0}, {1, 2, 0}},    // 0.45 wide, doubled by its PuzzleItem factor
  };
  for (const Case& c : cases) {
    DragPuzzleItem* slot = SlotFor(c.target);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->State(), State::Stay);
    ExpectNear(slot->ButtonScale(), c.slotScale, "slot scale");
    ExpectNear(slot->OrigScale(), c.fullScale, "full scale");
    ExpectNear(slot->GetDragged()->LocalScale(), c.slotScale, "the piece's size in the slot");
    ExpectNear(slot->GetDragged()->Position(), slot->GetButtonPosition(), "resting over the slot");
    EXPECT_EQ(Shader(slot), "Custom/MaskShader");
  }
  // The slot's centre is (-545, y) from the screen's centre: world x -5.45.
  EXPECT_NEAR(Slot(0)->GetButtonPosition().x, -5.45f, 1e-4f);
  EXPECT_NEAR(Slot(0)->GetButtonPosition().y, 2.4f, 1e-4f);
}

TEST_F(DragPuzzleItemTest, PickingUpGrowsThePieceUnderTheFingerWithItsShadowOnTop) {
  Open(1);
  DragPuzzleItem* slot = SlotFor(kWide);
  slot->OnBeginDrag(At({-2, 1, 0}));
  EXPECT_EQ(slot->State(), State::Drag);
  ExpectNear(slot->GetDragged()->Position(), {-2, 1, 0}, "under the finger");
  EXPECT_EQ(Shader(slot), "Custom/MaskShadowShader");
  EXPECT_EQ(Order(slot), 1);
  EXPECT_EQ(Count("OnBeginDrag"), 1);
  Wait(0.1f);
  EXPECT_GT(slot->GetDragged()->LocalScale().x, 0.9f);
  EXPECT_LT(slot->GetDragged()->LocalScale().x, 2.0f);
  slot->OnDrag(At({-1, -1, 0}));
  Wait(0.2f);
  ExpectNear(slot->GetDragged()->LocalScale(), {2, 1, 0}, "full size after 0.2 s");
  ExpectNear(slot->GetDragged()->Position(), {-1, -1, 0}, "follows the finger, not the slot");
}

TEST_F(DragPuzzleItemTest, OnlyADropStrictlyInsideTheSnapDistanceLands) {
  Open(1);
  // The 2x1 piece at 100 px a unit on 1280x720: a centimetre (1469 px / 25.4 = 57.8 px) is more
  // than 0.3 of its smaller side (30 px).
  const float snap = SlotFor(kWide)->MaxDistanceToItem();
  EXPECT_NEAR(snap, std::hypot(1280.0f, 720.0f) / 25.4f / 100, 1e-4f);
  struct Case {
    Vector3 dropAt;  // the piece's position when the finger lifts; the target is (1, 0, 0)
    State expected;
  };
  const Case cases[] = {
      {{1, snap, 0}, State::Wait},      // exactly the snap distance: a miss
      {{1, snap - 1e-4f, 0}, State::ToTarget},
      {{1 + snap, 0, 0}, State::Wait},
      {{1, -0.9f * snap, 7}, State::ToTarget},  // z does not count
  };
  for (const Case& c : cases) {
    DragPuzzleItem* slot = SlotFor(kWide);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->State(), State::Stay);
    engine::Transform* piece = slot->GetDragged();
    slot->OnBeginDrag(At({-3, 0, 0}));
    piece->SetPosition(c.dropAt);
    slot->OnEndDrag(At({-3, 0, 0}));
    EXPECT_EQ(slot->State(), c.expected) << c.dropAt.x << ", " << c.dropAt.y;
    if (c.expected == State::ToTarget) {
      Wait(0.24f);
      auto* quad = piece->Owner().GetComponent<engine::QuadMesh>();
      ExpectNear(piece->Position(), kWide, "landed on the target");
      ExpectNear(piece->LocalScale(), {2, 1, 0}, "full size");
      EXPECT_EQ(quad->DrawingMaterial()->ShaderName(), "Custom/MaskShader");
      EXPECT_NEAR(quad->DrawingMaterial()->GetColor("_ShadowColor").a, 0.0f, 1e-5f) << "the shadow faded out";
      EXPECT_EQ(quad->SortingOrder(), 0);
      return;  // the piece is placed for good
    }
    Wait(0.7f);  // the grace period and the flight back
    EXPECT_EQ(slot->State(), State::Stay);
  }
}

// The snap distance follows the piece as the screen shows it: a share of its smaller side, at
// least a centimetre of a 10-inch tablet, in every window shape.
TEST_F(DragPuzzleItemTest, ADropAtNineTenthsOfTheSnapDistanceLandsAndAtElevenTenthsMissesInEveryWindowShape) {
  struct Shape {
    int width, height;
    float minimumPixels;  // what the child must at least be forgiven
  };
  const Shape shapes[] = {{1280, 800, 59}, {800, 1280, 59}, {844, 390, 36}};
  for (const Shape& shape : shapes) {
    engine::Screen::SetSize(shape.width, shape.height);
    Open(2);
    // The board keeps the view 12.8 units wide, as the game's cameras do.
    root->Camera()->SetOrthographicSize(6.4f * shape.height / shape.width);
    const float pixelsPerUnit = shape.width / 12.8f;
    DragPuzzleItem* slot = SlotFor(kCentre);
    ASSERT_NE(slot, nullptr);
    const float snap = slot->MaxDistanceToItem();
    const float side = std::min(slot->OrigScale().x, slot->OrigScale().y);
    EXPECT_NEAR(snap * pixelsPerUnit,
                std::max(0.3f * side * pixelsPerUnit, std::hypot(float(shape.width), float(shape.height)) / 25.4f), 0.01f)
        << shape.width << "x" << shape.height;
    EXPECT_GE(snap * pixelsPerUnit, shape.minimumPixels) << shape.width << "x" << shape.height;
    for (float share : {1.1f, 0.9f}) {
      engine::Transform* piece = slot->GetDragged();
      slot->OnBeginDrag(At({-3, 0, 0}));
      piece->SetPosition({kCentre.x + share * snap * 0.6f, kCentre.y - share * snap * 0.8f, 0});
      slot->OnEndDrag(At({-3, 0, 0}));
      EXPECT_EQ(slot->State(), share < 1 ? State::ToTarget : State::Wait)
          << shape.width << "x" << shape.height << " at " << share << " of the snap distance";
      Wait(0.7f);
    }
    EXPECT_EQ(board->ItemToPlace(), 0) << "the near drop placed the piece";
  }
  engine::Screen::SetSize(1280, 720);
}

TEST_F(DragPuzzleItemTest, TheMagnetCatchesWithinHalfTheSnapDistanceAndIgnoresTheRealEnd) {
  for (bool magnet : {true, false}) {
    Open(1, magnet);
    DragPuzzleItem* slot = SlotFor(kTall);
    engine::Transform* piece = slot->GetDragged();
    const float half = 0.5f * slot->MaxDistanceToItem();
    int left = board->ItemToPlace();
    slot->OnBeginDrag(At({0, 0, 0}));
    slot->OnDrag(At({3, -1 - half - 0.01f, 0}));  // just more than half the snap distance
    EXPECT_EQ(slot->State(), State::Drag);
    slot->OnDrag(At({3, -1 - half + 0.01f, 0}));  // just within
    EXPECT_EQ(slot->State(), magnet ? State::ToTarget : State::Drag) << "magnet " << magnet;
    if (!magnet) continue;
    slot->OnDrag(At({0, 0, 0}));     // the finger is still down: the piece no longer follows
    slot->OnEndDrag(At({0, 0, 0}));  // and its end is ignored
    Wait(0.3f);
    EXPECT_EQ(board->ItemToPlace(), left - 1) << "placed once";
    ExpectNear(piece->Position(), kTall, "on its place");
  }
}

TEST_F(DragPuzzleItemTest, AMissedPieceCanBeGrabbedAgainFromAnywhereForATenthOfASecond) {
  Open(1);
  DragPuzzleItem* slot = SlotFor(kTopLeft);
  DragAndDrop(slot, {0, 0, 0}, {2, 2, 0});
  EXPECT_EQ(slot->State(), State::Wait);
  ExpectNear(slot->GetTransform().LocalScale(), {30, 30, 30}, "the touch area grows");

  // A new grab in time takes the piece where it lies, at full size, without a flight back.
  Wait(0.06f);
  slot->OnBeginDrag(At({-4, -2, 0}));
  EXPECT_EQ(slot->State(), State::Drag);
  ExpectNear(slot->GetDragged()->Position(), {2, 2, 0}, "not flown back");
  Wait(0.3f);
  EXPECT_EQ(slot->State(), State::Drag) << "the grace routine was cancelled";
  slot->OnDrag(At({-4, -2, 0}));
  ExpectNear(slot->GetDragged()->Position(), {-4, -2, 0}, "dragged again");

  // Too late: it flies back and shrinks into its slot.
  slot->OnEndDrag(At({-4, -2, 0}));
  Wait(0.12f);
  EXPECT_EQ(slot->State(), State::Back);
  ExpectNear(slot->GetTransform().LocalScale(), {1, 1, 1}, "the touch area is back");
  slot->OnBeginDrag(At({-4, -2, 0}));
  EXPECT_EQ(slot->State(), State::Back) << "a flying piece cannot be grabbed";
  Wait(0.54f);
  EXPECT_EQ(slot->State(), State::Stay);
  ExpectNear(slot->GetDragged()->Position(), slot->GetButtonPosition(), "back over its slot");
  ExpectNear(slot->GetDragged()->LocalScale(), slot->ButtonScale(), "slot size");
  EXPECT_EQ(Order(slot), 0);
}

TEST_F(DragPuzzleItemTest, TheGraceGrabWorksThroughTheRealTouchPath) {
  engine::Input::Reset();
  engine::InputSystem::Install();
  Open(1);
  DragPuzzleItem* slot = Slot(0);
  Vector3 home = slot->GetDragged()->Position();
  auto finger = [](engine::FingerAction action, float x, float y) {
    engine::Input::Queue({0, {x, y}, action});
  };
  // Down on the slot (screen (95, 600)), dragged to the middle of the screen and let go there.
  finger(engine::FingerAction::Down, 95, 600);
  Frames(1);
  finger(engine::FingerAction::Move, 400, 400);
  Frames(1);
  EXPECT_EQ(slot->State(), State::Drag);
  finger(engine::FingerAction::Up, 400, 400);
  Frames(1);
  ASSERT_EQ(slot->State(), State::Wait);
  // A touch far from the slot, right away, grabs the same piece.
  finger(engine::FingerAction::Down, 1100, 150);
  Frames(1);
  finger(engine::FingerAction::Move, 1000, 200);
  Frames(1);
  EXPECT_EQ(slot->State(), State::Drag);
  finger(engine::FingerAction::Up, 1000, 200);
  Frames(1);
  // Once the grace period has passed the same touch finds nothing to grab.
  Wait(0.8f);
  ASSERT_EQ(slot->State(), State::Stay);
  finger(engine::FingerAction::Down, 1100, 150);
  Frames(1);
  finger(engine::FingerAction::Move, 1000, 200);
  Frames(1);
  EXPECT_EQ(slot->State(), State::Stay);
  ExpectNear(slot->GetDragged()->Position(), home, "at home");
  finger(engine::FingerAction::Up, 1000, 200);
  Frames(1);
  engine::Input::Reset();
}

TEST_F(DragPuzzleItemTest, ASecondFingerCanNeitherStartNorTakeOverNorEndADrag) {
  Open(1);
  DragPuzzleItem* slot = SlotFor(kWide);
  auto second = [](Vector3 at) {
    engine::PointerEventData d = At(at, 1);
    d.primary = false;
    return d;
  };
  slot->OnBeginDrag(second({0, 0, 0}));
  EXPECT_EQ(slot->State(), State::Stay);
  slot->OnBeginDrag(At({-2, 0, 0}, 2));  // a touch screen's first finger, whatever its id
  EXPECT_EQ(slot->State(), State::Drag);
  slot->OnDrag(second({1, 0, 0}));
  ExpectNear(slot->GetDragged()->Position(), {-2, 0, 0}, "the second finger does not move it");
  slot->OnEndDrag(second({1, 0, 0}));
  EXPECT_EQ(slot->State(), State::Drag);
  slot->OnBeginDrag(second({1, 0, 0}));
  EXPECT_EQ(slot->State(), State::Drag);
  slot->OnDrag(At({-1, 1, 0}, 2));
  ExpectNear(slot->GetDragged()->Position(), {-1, 1, 0}, "the first finger drags");
}

// The whole path of a touch screen: fingers numbered from 1, a second finger put down and lifted
// in the middle of the drag.
TEST_F(DragPuzzleItemTest, ATouchScreensFingerDragsAPieceIntoPlaceAndASecondFingerDoesNotBreakIt) {
  engine::Input::Reset();
  engine::InputSystem::Install();
  Open(1);
  DragPuzzleItem* slot = Slot(0);
  const Vector3 target = slot->DragTarget();
  const engine::Vector2 place{640 + target.x * 100, 360 + target.y * 100};
  auto finger = [](int id, engine::FingerAction action, engine::Vector2 at) { engine::Input::Queue({id, at, action}); };
  finger(1, engine::FingerAction::Down, {95, 600});
  Frames(1);
  finger(1, engine::FingerAction::Move, {400, 400});
  Frames(1);
  ASSERT_EQ(slot->State(), State::Drag) << "finger 1 picks the piece up";
  finger(2, engine::FingerAction::Down, {95, 500});  // over the panel
  Frames(1);
  finger(2, engine::FingerAction::Move, {900, 100});
  Frames(1);
  finger(2, engine::FingerAction::Up, {900, 100});
  Frames(1);
  EXPECT_EQ(slot->State(), State::Drag) << "the second finger neither ends nor steals the drag";
  finger(1, engine::FingerAction::Move, place);
  Frames(1);
  finger(1, engine::FingerAction::Up, place);
  Frames(1);
  EXPECT_EQ(slot->State(), State::ToTarget);
  engine::Input::Reset();
}

TEST_F(DragPuzzleItemTest, ARestingPieceFollowsItsSlotAndAFlyingOneDoesNot) {
  Open(1);
  DragPuzzleItem* resting = SlotFor(kTall);
  DragPuzzleItem* flying = SlotFor(kWide);
  DragAndDrop(flying, {0, 0, 0}, {0.9f, 0.1f, 0});  // lands: flies for 0.2 s
  auto& rect = static_cast<engine::RectTransform&>(resting->GetTransform());
  auto& other = static_cast<engine::RectTransform&>(flying->GetTransform());
  rect.SetAnchoredPosition(rect.AnchoredPosition() + engine::Vector2{100, 0});
  other.SetAnchoredPosition(other.AnchoredPosition() + engine::Vector2{100, 0});
  Frames(1);
  ExpectNear(resting->GetDragged()->Position(), resting->GetButtonPosition(), "follows");
  EXPECT_NEAR(resting->GetButtonPosition().x, -4.45f, 1e-4f);
  EXPECT_GT(flying->GetDragged()->Position().x, 0.0f) << "flying to its place, not to the slot";
}

TEST_F(DragPuzzleItemTest, APauseInTheMiddleOfAFlightOrADragLeavesNoPieceStuck) {
  Open(1);
  // Paused while a piece flies into its place: it lands after the pause.
  DragPuzzleItem* landing = SlotFor(kWide);
  engine::Transform* piece = landing->GetDragged();
  DragAndDrop(landing, {0, 0, 0}, {1.1f, 0, 0});
  Wait(0.1f);
  root->Pause();
  Wait(1.0f);
  EXPECT_EQ(board->ItemToPlace(), 3) << "nothing moves while paused";
  root->UnPause();
  Wait(0.16f);
  EXPECT_EQ(board->ItemToPlace(), 2);
  ExpectNear(piece->Position(), kWide, "landed");
  Wait(0.6f);  // the pieces below have moved up

  // Paused under the finger: the drag's end is lost, so the piece counts as dropped where it is.
  DragPuzzleItem* slot = SlotFor(kTall);
  slot->OnBeginDrag(At({0, 0, 0}));
  root->Pause();
  root->UnPause();
  Wait(0.7f);
  EXPECT_EQ(slot->State(), State::Stay);
  ExpectNear(slot->GetDragged()->Position(), slot->GetButtonPosition(), "back home");
  slot->OnBeginDrag(At({0, 0, 0}));
  EXPECT_EQ(slot->State(), State::Drag) << "and it can be taken again";
}

}  // namespace
}  // namespace puzzle_test
