#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/interactions/WaterAndPipesController.h"
#include "tests/game/interactions/MiniGameFixture.h"

using plumwick::IntVector2;
using plumwick::Pipe;
using plumwick::WaterAndPipesController;
using State = WaterAndPipesController::State;

namespace {

// A pipe of the test grid: its cell, openings [left, top, right, bottom] and turns.
std::string PipeJson(const std::string& name, int x, int y, const std::string& openings, int rotation = 0) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Pipe", "_cellPos": {"x": )" + std::to_string(x) +
         R"(, "y": )" + std::to_string(y) + R"(}, "_initDirections": )" + openings + R"(, "_rotation": )" +
         std::to_string(rotation) +
         R"(}, {"type": "BoxCollider2D", "size": [0.9, 0.9], "isTrigger": true},
              {"type": "Animator", "controller": "MiniGames/PipeWater"}]})";
}

// A 3 x 2 grid, inlet on the left of (0, 0), outlet at the bottom of (1, 1):
//   (0,0) ─ (1,0) ┬ (2,0) ┐
//           (1,1) ┘ ─ (2,1) ┘        (1,0)-(2,0)-(2,1)-(1,1)-(1,0) is a loop
// (1,1) is open top and right, so the outlet (its bottom) is closed until it is turned.
std::string Scene(const std::string& p11Openings = "[0, 1, 1, 0]", int p11Rotation = 0) {
  return R"({"objects": [
    {"name": "Pipes", "transform": {"localPosition": [0, 0, 0]},
     "components": [{"type": "WaterAndPipesController", "_stageOrder": 0, "_holder": {"object": "Pipes"},
                     "_gridSize": {"x": 3, "y": 2}, "_cellSize": 1.0,
                     "_cellStart": {"cellPos": {"x": 0, "y": 0}, "rotation": 0},
                     "_cellEnd": {"cellPos": {"x": 1, "y": 1}, "rotation": 3}},
                    {"type": "RecordAction"}],
     "children": [)" +
         PipeJson("P00", 0, 0, "[1, 0, 1, 0]") + "," + PipeJson("P10", 1, 0, "[1, 0, 1, 1]") + "," +
         PipeJson("P20", 2, 0, "[1, 0, 0, 1]") + "," + PipeJson("P21", 2, 1, "[1, 1, 0, 0]") + "," +
         PipeJson("P11", 1, 1, p11Openings, p11Rotation) + "]}]}";
}

class PipesTest : public MiniGameFixture {
 protected:
  void Make(const std::string& scene = Scene()) {
    BuildAndStart(scene);
    pipes = Find<WaterAndPipesController>("Pipes");
    record = Find<RecordAction>("Pipes");
    Frames(1);
  }
  static Pipe* P(const char* name) { return Find<Pipe>(std::string("Pipes/") + name); }
  static std::vector<std::vector<std::string>> Names(const WaterAndPipesController::Route& route) {
    std::vector<std::vector<std::string>> names;
    for (const auto& level : route) {
      names.emplace_back();
      for (const auto& pipe : level) names.back().push_back(pipe->Owner().Name());
    }
    return names;
  }
  // Steps frames until the pipe's water state starts; the game time then.
  float WhenFlows(const char* name) {
    for (int i = 0; i < 500 && Flowing(name) == "Dry"; ++i) Frames(1);
    return engine::Time::GameTime();
  }
  static std::string Flowing(const char* name) {
    return P(name)->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name;
  }

  WaterAndPipesController* pipes = nullptr;
  RecordAction* record = nullptr;
};

TEST_F(PipesTest, PipesTakeTheirCellsAndTurnsAndOpenTowardsTheTurnedSides) {
  Make(Scene("[0, 1, 1, 0]", 1));
  // Cell (x, y) of a 3 x 2 grid of unit cells centred on the origin: column 0 on the left, row 0 on top.
  EXPECT_EQ(P("P00")->GetTransform().Position(), (engine::Vector3{-1, 0.5f, 0}));
  EXPECT_EQ(P("P21")->GetTransform().Position(), (engine::Vector3{1, -0.5f, 0}));
  // P11 open top and right, turned once counter-clockwise: open left and top.
  Pipe* p = P("P11");
  EXPECT_EQ(p->GetTransform().EulerAngles().z, 90);
  EXPECT_EQ((std::vector<bool>{p->Left(), p->Top(), p->Right(), p->Bottom()}),
            (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(pipes->GetPipe({1, 1}), p);
  EXPECT_TRUE(pipes->IsEmptyCell({0, 1}));
  EXPECT_EQ(p->Controller(), pipes);

  // Four counter-clockwise quarter turns of the inlet pipe bring it home: 360 snaps to 0.
  Pipe* inlet = P("P00");
  Tap(&inlet->Owner());
  Seconds(0.15f);
  const float midway = inlet->GetTransform().EulerAngles().z;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 90);
  Seconds(0.2f);
  EXPECT_EQ(inlet->Rotation(), 1);
  EXPECT_EQ(inlet->GetTransform().EulerAngles().z, 90);
  for (int turn = 0; turn < 3; ++turn) {
    Tap(&inlet->Owner());
    Seconds(0.35f);
  }
  EXPECT_EQ(inlet->Rotation(), 0);
  EXPECT_EQ(inlet->GetTransform().EulerAngles().z, 0);
  EXPECT_EQ(pipes->CurrentState(), State::Stay);
}

TEST_F(PipesTest, TheRouteWalksALoopOnceWithDepthsOfTheFirstPathFound) {
  Make();
  WaterAndPipesController::Route& route = pipes->MakeRoute();
  // Left, Right, Top, Bottom: from (1,0) the walk goes right round the loop before it looks
  // down, so (1,1) is reached at depth 4 although it lies next to (1,0).
  EXPECT_EQ(Names(route), (std::vector<std::vector<std::string>>{{"P00"}, {"P10"}, {"P20"}, {"P21"}, {"P11"}}));
  // Entry sides in each pipe's current pose: P11 was entered from its right.
  EXPECT_EQ(P("P11")->FlowStateName(), "Right");
  EXPECT_EQ(P("P20")->FlowStateName(), "Left");
  EXPECT_FALSE(pipes->CheckForMatch(route)) << "the outlet pipe is reached but closed towards the outlet";
}

TEST_F(PipesTest, AnInletClosedTowardsItsSideGivesAnEmptyRoute) {
  Make();
  P("P00")->SetRotation(1);  // now open top and bottom
  EXPECT_TRUE(pipes->MakeRoute().empty());
  EXPECT_FALSE(pipes->CheckForMatch(pipes->MakeRoute()));
}

TEST_F(PipesTest, TheWinningTurnFlowsLevelByLevelAndRunsTheActionsAfterTheLast) {
  // P11 (an elbow, top and right) turned twice is open left and bottom: not reached. One more
  // turn opens it right and bottom: reached from P21 and open towards the outlet below.
  Make(Scene("[0, 1, 1, 0]", 2));
  EXPECT_FALSE(pipes->CheckForMatch(pipes->MakeRoute()));
  const float turnStart = engine::Time::GameTime() + kDt;  // the frame of the press
  Tap(&P("P11")->Owner());
  EXPECT_EQ(pipes->CurrentState(), State::Rotation);
  // The water enters level 0 at 0.3 s (the turn) + 0.5 s, each further level 0.5 s later, in
  // the order of the route, by the side each pipe was entered.
  const float t0 = WhenFlows("P00");
  EXPECT_NEAR(t0 - turnStart, 0.8f, 0.03f);
  EXPECT_EQ(pipes->CurrentState(), State::WaitForFinish);
  EXPECT_EQ(Flowing("P00"), "Left");
  EXPECT_NEAR(WhenFlows("P10") - t0, 0.5f, 0.03f);
  EXPECT_EQ(Flowing("P10"), "Left");
  EXPECT_NEAR(WhenFlows("P20") - t0, 1.0f, 0.03f);
  EXPECT_NEAR(WhenFlows("P21") - t0, 1.5f, 0.03f);
  EXPECT_EQ(Flowing("P21"), "Top");
  EXPECT_NEAR(WhenFlows("P11") - t0, 2.0f, 0.03f);
  EXPECT_EQ(Flowing("P11"), "Top") << "entered by its current right side, the top of its unturned pose";
  EXPECT_EQ(record->runs, 0);
  Seconds(0.6f);
  ASSERT_EQ(record->runs, 1);
  // 0.3 s turn + 0.5 s + 0.5 s for each of the five levels.
  EXPECT_NEAR(record->lastRunAt - turnStart, 0.3f + 0.5f + 5 * 0.5f, 0.03f);
}

TEST_F(PipesTest, TapsWhileAPipeTurnsOrTheWaterFlowsAreIgnored) {
  Make(Scene("[0, 1, 1, 1]", 3));
  Tap(&P("P11")->Owner());
  Tap(&P("P00")->Owner());  // during the turn
  Seconds(0.4f);
  EXPECT_EQ(P("P00")->Rotation(), 0);
  ASSERT_EQ(pipes->CurrentState(), State::WaitForFinish);
  Tap(&P("P10")->Owner());  // while the water flows
  Seconds(0.4f);
  EXPECT_EQ(P("P10")->Rotation(), 0);
  EXPECT_EQ(P("P10")->GetTransform().EulerAngles().z, 0);
  Seconds(3);
  EXPECT_EQ(record->runs, 1);
}

TEST_F(PipesTest, OnlyTheFirstPipeOfACellAndPipesOutsideTheGridTakePart) {
  // A second pipe on P20's cell, open everywhere, after it in the hierarchy: ignored. The
  // outlet moved outside the 3 x 2 grid, at (3, 0), still connects to (2, 0) on its left.
  std::string scene = Scene();
  scene.insert(scene.find(R"({"name": "P00")"), PipeJson("Outside", 3, 0, "[1, 1, 0, 0]") + ",");
  scene.insert(scene.rfind("]}]}"), "," + PipeJson("Twin", 2, 0, "[1, 1, 1, 1]"));
  Make(scene);
  EXPECT_EQ(pipes->GetPipe({2, 0}), P("P20"));
  auto route = Names(pipes->MakeRoute());
  for (const auto& level : route)
    for (const auto& name : level) EXPECT_NE(name, "Twin");
  EXPECT_EQ(route.size(), 5u) << "P20 is open left and bottom only, so Outside is not reached";
  P("P20")->SetInitDirection(2, true);  // open to the right as well
  route = Names(pipes->MakeRoute());
  ASSERT_EQ(route.size(), 5u);
  EXPECT_EQ(route[3], (std::vector<std::string>{"Outside", "P21"})) << "right before bottom";
}

}  // namespace

namespace {

TEST_F(PipesTest, TheHintTapsTheInletTheFirstDryPipeNextToTheWaterOrTheOutlet) {
  Make();
  auto* hint = engine::SceneObject::Create("Hint")->AddComponent<engine::Animator>();
  ASSERT_TRUE(pipes->HasNotify());
  auto hinted = [&] {
    pipes->ShowNotify(hint);
    const engine::Vector3 at = hint->GetTransform().Position();
    for (Pipe* p : pipes->Pipes())
      if (engine::Vector3::Distance(p->GetTransform().Position(), at) < 1e-4f) return p->Owner().Name();
    return std::string("-");
  };
  EXPECT_EQ(hinted(), "P11") << "every pipe is wet: the outlet's must turn";
  P("P10")->SetRotation(2);  // open left, top and right: P11 below it goes dry
  P("P20")->SetRotation(2);  // open top and right: P20 goes dry, and P21 with it
  EXPECT_EQ(hinted(), "P20") << "the first dry pipe next to the water, in hierarchy order";
  P("P00")->SetRotation(1);  // the water does not enter the inlet's pipe
  EXPECT_EQ(hinted(), "P00");
}

}  // namespace
