#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/gui/Gizmos.h"
#include "game/devtools/LevelGizmoColors.h"
#include "game/interactions/DragActionController.h"
#include "game/interactions/WaterAndPipesController.h"
#include "tests/game/interactions/LivingPictureFixture.h"
#include "tests/game/interactions/MiniGameFixture.h"
#include "tests/game/level/PuzzleFixture.h"

using engine::GizmoCanvas;
using engine::GizmoShape;
using engine::Vector3;
namespace colors = plumwick::gizmo_colors;

namespace {

// Every shape of one colour that all drawers produce for the scene as it stands.
std::vector<GizmoShape> Drawn(engine::Color color) {
  GizmoCanvas canvas;
  engine::Gizmos::DrawAll(canvas);
  std::vector<GizmoShape> out;
  for (const GizmoShape& s : canvas.Shapes())
    if (s.color == color) out.push_back(s);
  return out;
}

Vector3 Centre(const GizmoShape& s) {
  Vector3 sum{0, 0, 0};
  for (const Vector3& p : s.points) sum = sum + p;
  return sum * (1.0f / static_cast<float>(s.points.size()));
}

// The radius of a circle drawn round its centre (every point at the same distance).
float Radius(const GizmoShape& s) {
  const Vector3 c = Centre(s);
  float low = 1e9f, high = 0;
  for (const Vector3& p : s.points) {
    low = std::min(low, Vector3::Distance(p, c));
    high = std::max(high, Vector3::Distance(p, c));
  }
  EXPECT_NEAR(low, high, 1e-4f) << "not a circle";
  return high;
}

void ExpectNear(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
}

// A drag of a toy from (-3, 0) to a target at (2, 1) with a drop radius of 1.2.
constexpr const char* kDragScene = R"({"objects": [
  {"name": "Drag", "transform": {"localPosition": [-3, 0, 0]},
   "components": [{"type": "DragActionController", "_stageOrder": 0, "_dragged": {"object": "Drag/Toy"},
                   "_target": {"object": "Target"}, "_maxDistanceToItem": 1.2},
                  {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}],
   "children": [{"name": "Toy"}]},
  {"name": "Target", "transform": {"localPosition": [2, 1, 0]}}
]})";

class DragGizmoTest : public MiniGameFixture {};

TEST_F(DragGizmoTest, DropAndMagnetCirclesAroundTheTargetAndALineFromTheToy) {
  BuildAndStart(kDragScene);
  Frames(1);
  const auto snap = Drawn(colors::kDragSnap);
  const auto magnet = Drawn(colors::kDragMagnet);
  const auto path = Drawn(colors::kDragPath);
  ASSERT_EQ(snap.size(), 1u);
  ASSERT_EQ(magnet.size(), 1u);
  ASSERT_EQ(path.size(), 1u);
  ExpectNear(Centre(snap[0]), {2, 1, 0});
  EXPECT_NEAR(Radius(snap[0]), 1.2f, 1e-4f);
  ExpectNear(Centre(magnet[0]), {2, 1, 0});
  // The magnet circle is where the controller itself ends a drag with the magnet on.
  auto* drag = Find<plumwick::DragActionController>("Drag");
  EXPECT_NEAR(Radius(magnet[0]), drag->MagnetDistance(), 1e-4f);
  EXPECT_NEAR(drag->MagnetDistance(), 0.6f, 1e-6f);
  ASSERT_EQ(path[0].points.size(), 2u);
  EXPECT_FALSE(path[0].closed);
  ExpectNear(path[0].points[0], {-3, 0, 0});
  ExpectNear(path[0].points[1], {2, 1, 0});

  // Asleep (another stage's turn) the controller's target is not in play and not drawn.
  drag->SetIsAwake(false);
  EXPECT_TRUE(Drawn(colors::kDragSnap).empty());
}

// A pipe in a cell with its openings [left, top, right, bottom] and turns.
std::string PipeJson(const std::string& name, int x, int y, const std::string& openings, int rotation = 0) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Pipe", "_cellPos": {"x": )" + std::to_string(x) +
         R"(, "y": )" + std::to_string(y) + R"(}, "_initDirections": )" + openings + R"(, "_rotation": )" +
         std::to_string(rotation) + R"(}]})";
}

class PipeGizmoTest : public MiniGameFixture {};

TEST_F(PipeGizmoTest, CellsOpenSidesJoinedOrLeadingNowhereAndTheInletAndOutlet) {
  // A 3 x 2 grid of unit cells centred on the origin, inlet on the left of (0, 0), outlet at the
  // bottom of (1, 1). (0,0) is open left (the inlet) and right, (1,0) left and bottom, (1,1)
  // stored open left and right and turned once (so open top and bottom, the outlet), (2,1) open
  // on top where no pipe is: only that side leads nowhere.
  BuildAndStart(R"({"objects": [
    {"name": "Pipes", "components": [{"type": "WaterAndPipesController", "_stageOrder": 0,
       "_holder": {"object": "Pipes"}, "_gridSize": {"x": 3, "y": 2}, "_cellSize": 1.0,
       "_cellStart": {"cellPos": {"x": 0, "y": 0}, "rotation": 0},
       "_cellEnd": {"cellPos": {"x": 1, "y": 1}, "rotation": 3}}],
     "children": [)" + PipeJson("P00", 0, 0, "[1, 0, 1, 0]") + "," + PipeJson("P10", 1, 0, "[1, 0, 0, 1]") + "," +
                 PipeJson("P11", 1, 1, "[1, 0, 1, 0]", 1) + "," + PipeJson("P21", 2, 1, "[0, 1, 0, 0]") + "]}]}");
  Frames(1);

  // Six unit cells, centres from (-1, 0.5) to (1, -0.5).
  const auto cells = Drawn(colors::kPipeCell);
  ASSERT_EQ(cells.size(), 6u);
  ExpectNear(Centre(cells.front()), {-1, 0.5f, 0});
  ExpectNear(Centre(cells.back()), {1, -0.5f, 0});
  for (const GizmoShape& c : cells) EXPECT_NEAR(Vector3::Distance(c.points[0], c.points[2]), std::sqrt(2.0f), 1e-4f);

  // A bar runs from a cell's centre to the middle of an open side: its centre lies half way.
  auto middles = [](const std::vector<GizmoShape>& bars) {
    std::vector<std::pair<float, float>> out;
    for (const GizmoShape& b : bars) {
      EXPECT_TRUE(b.filled);
      const Vector3 c = Centre(b);
      out.emplace_back(std::round(c.x * 1000) / 1000, std::round(c.y * 1000) / 1000);
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  using P = std::vector<std::pair<float, float>>;
  EXPECT_EQ(middles(Drawn(colors::kPipeJoined)), (P{{-1.25f, 0.5f}, {-0.75f, 0.5f}, {-0.25f, 0.5f}, {0, -0.75f}, {0, -0.25f}, {0, 0.25f}}));
  EXPECT_EQ(middles(Drawn(colors::kPipeDeadEnd)), (P{{1, -0.25f}}));

  const auto inlet = Drawn(colors::kPipeInlet), outlet = Drawn(colors::kPipeOutlet);
  ASSERT_EQ(inlet.size(), 1u);
  ASSERT_EQ(outlet.size(), 1u);
  EXPECT_TRUE(inlet[0].filled);
  ExpectNear(Centre(inlet[0]), {-1.5f, 0.5f, 0});
  ExpectNear(Centre(outlet[0]), {0, -1, 0});
}

class StageGizmoTest : public LivingPicture {};

TEST_F(StageGizmoTest, OnlyTheIdleAwakeControllersOfTheCurrentStageAreMarkedAtTheirTouchCentres) {
  auto* now = AddController("Now", 0);
  now->Owner().GetTransform().SetPosition({1, 2, 0});
  now->Owner().AddComponent<engine::CircleCollider2D>()->SetOffset({0.5f, 0});
  AddController("Later", 1)->Owner().GetTransform().SetPosition({-2, 0, 0});
  AddController("Always", plumwick::ActionControllerBase::PermanentOrder)->Owner().GetTransform().SetPosition({-4, 0, 0});
  auto* busy = AddController("Busy", 0);
  busy->Owner().GetTransform().SetPosition({3, -1, 0});
  busy->Owner().AddComponent<HeldAction>();
  logic->Init();
  Frames(1);

  // A ring and a dot for each: "Now" at its collider's centre, "Busy" at its position.
  auto marks = Drawn(colors::kAwakeController);
  ASSERT_EQ(marks.size(), 4u);
  ExpectNear(Centre(marks[0]), {1.5f, 2, 0});
  EXPECT_FALSE(marks[0].filled);
  ExpectNear(Centre(marks[1]), {1.5f, 2, 0});
  EXPECT_TRUE(marks[1].filled);
  ExpectNear(Centre(marks[2]), {3, -1, 0});

  // Running, it no longer waits for the child.
  busy->Trigger();
  ASSERT_TRUE(busy->Started());
  marks = Drawn(colors::kAwakeController);
  ASSERT_EQ(marks.size(), 2u);
  ExpectNear(Centre(marks[0]), {1.5f, 2, 0});
}

class PuzzleGizmoTest : public puzzle_test::PuzzleFixture {};

TEST_F(PuzzleGizmoTest, EveryPieceStillToPlaceShowsItsPlaceAndCatchDistance) {
  Open(1);
  auto circles = [] {
    std::vector<GizmoShape> out;
    for (const GizmoShape& s : Drawn(colors::kPuzzleTarget))
      if (s.closed) out.push_back(s);
    return out;
  };
  auto placed = circles();
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(Drawn(colors::kPuzzleTarget).size(), 9u) << "a circle and a cross of two lines each";
  // Each piece's own snap distance: here a tablet's centimetre on 1280x720 (57.8 px).
  for (const GizmoShape& c : placed) EXPECT_NEAR(Radius(c), SlotFor(Centre(c))->MaxDistanceToItem(), 1e-3f);
  std::vector<Vector3> want{puzzle_test::kTopLeft, puzzle_test::kWide, puzzle_test::kTall};
  for (const Vector3& target : want)
    EXPECT_TRUE(std::any_of(placed.begin(), placed.end(),
                            [&](const GizmoShape& c) { return Vector3::Distance(Centre(c), target) < 1e-3f; }))
        << target.x << ", " << target.y;

  // The wide piece dropped on its place is no longer aimed at.
  puzzle_test::DragPuzzleItem* wide = SlotFor(puzzle_test::kWide);
  ASSERT_NE(wide, nullptr);
  DragAndDrop(wide, wide->GetButtonPosition(), puzzle_test::kWide);
  Wait(0.5f);
  placed = circles();
  ASSERT_EQ(placed.size(), 2u);
  for (const GizmoShape& c : placed) EXPECT_GT(Vector3::Distance(Centre(c), puzzle_test::kWide), 0.5f);
}

}  // namespace
