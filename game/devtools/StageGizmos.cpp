// The stage's gizmo: every interaction controller of the current stage that is awake and waiting
// for the child is marked where a finger should touch it, with a ring and a dot. Controllers
// outside a stage logic (a picture on its own) never sleep, so each idle one is marked; under a
// stage logic the permanent ones and those of other stages are not.
#include "engine/core/SceneObject.h"
#include "engine/render/gui/Gizmos.h"
#include "game/devtools/LevelGizmoColors.h"
#include "game/frame/Game.h"
#include "game/interactions/ActionControllerBase.h"
#include "game/level/Logic.h"
#include "game/level/SpaceRoot.h"

namespace plumwick {
namespace {

constexpr float kRingRadius = 0.35f;
constexpr float kDotSize = 0.12f;

// The stage logic the controller answers to: the level host's, else the nearest one above.
const Logic* StageLogicOf(const ActionControllerBase& controller) {
  if (SpaceRoot* space = Game::SpaceRoot())
    if (Logic* logic = space->Logic()) return logic;
  return controller.Owner().GetComponentInParent<Logic>();
}

void DrawAwakeController(const ActionControllerBase& controller, engine::GizmoCanvas& canvas) {
  if (!controller.IsAwake() || controller.Started()) return;
  if (const Logic* logic = StageLogicOf(controller))
    if (controller.IsPermanent() || controller.StageOrder() != logic->CurStageOrder()) return;
  const engine::Vector3 at = controller.TouchCenter();
  canvas.WireCircle(at, kRingRadius, gizmo_colors::kAwakeController);
  canvas.FilledBox(at, {kDotSize, kDotSize}, gizmo_colors::kAwakeController);
}

}  // namespace
}  // namespace plumwick

ENGINE_REGISTER_GIZMO(plumwick::ActionControllerBase, plumwick::DrawAwakeController)
