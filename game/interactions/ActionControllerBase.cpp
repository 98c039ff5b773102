#include "game/interactions/ActionControllerBase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "game/input/InputManager.h"
#include "game/interactions/ActionBase.h"
#include "game/frame/Game.h"
#include "game/level/Logic.h"
#include "game/level/SpaceRoot.h"

namespace plumwick {

ActionControllerBase::ActionControllerBase() {
  // Listening from construction on, so that no subclass can forget it.
  ListenMessage<InputHit>(kOnInputDown, [this](const InputHit& hit) { OnInputDown(hit); });
  ListenMessage<InputHit>(kOnInputUp, [this](const InputHit& hit) { OnInputUp(hit); });
}

void ActionControllerBase::SetIsAwake(bool awake) {
  SetEnabled(awake);
  if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(awake);
}

void ActionControllerBase::OnStart() {
  // A run that began before this first frame (woken and triggered in one frame) keeps its actions.
  if (_started) return;
  for (ActionBase* action : Owner().GetComponentsInChildren<ActionBase>(false)) action->SetEnabled(false);
}

void ActionControllerBase::OnUpdate() {
  if (_started || !Enabled()) return;
  // Before the living picture starts the stages are not applied yet: no controller acts on its own.
  if (Logic* logic = StageLogic(); logic && !logic->Initialized()) return;
  DoUpdate();
}

void ActionControllerBase::OnInputDown(const InputHit& hit) {
  if (_started || !Enabled()) return;
  _inputHit = hit;
  OnTouchDown();
}

void ActionControllerBase::OnInputUp(const InputHit&) {
  if (_started || !Enabled()) return;
  OnTouchUp();
}

bool ActionControllerBase::TouchActive() const { return InputManager::GetTouchDown(_inputHit.touchId); }

engine::Vector3 ActionControllerBase::TouchPosition() const {
  engine::Vector3 screen = InputManager::GetTouchPosition(_inputHit.touchId);
  engine::Camera* camera = StageCamera();
  engine::Vector3 world = camera ? camera->ScreenToWorldPoint(screen) : screen;
  world.z = 0;
  return world;
}

void ActionControllerBase::StartActions() {
  if (_started) {
    engine::Log::Error("Actions already started");
    return;
  }
  _started = true;
  _activeActions.clear();
  for (ActionBase* action : Owner().GetComponentsInChildren<ActionBase>(false)) _activeActions.emplace_back(action);
  // Walk a copy: an instant action takes itself out of the list while it is being started.
  const std::vector<engine::Ref<ActionBase>> run = _activeActions;
  Logic* logic = StageLogic();
  const engine::Ref<ActionControllerBase> self(this);
  for (const engine::Ref<ActionBase>& action : run)
    if (action) action->Action([this](ActionBase* finished) { OnFinishAction(finished); });
  if (!self) return;
  CheckFinish();
  // A run whose every action was instant has finished already and its finish went to the stage
  // logic (which may have removed this controller): a start reported after it would stop the
  // hint timer for good.
  if (!self || !_started) return;
  if (logic) logic->OnActionStarted(this);
}

void ActionControllerBase::OnFinishAction(ActionBase* action) {
  auto it = std::find_if(_activeActions.begin(), _activeActions.end(),
                         [action](const engine::Ref<ActionBase>& a) { return a.Get() == action; });
  if (it != _activeActions.end()) _activeActions.erase(it);
  CheckFinish();
}

void ActionControllerBase::CheckFinish() {
  if (!_started || !_activeActions.empty()) return;
  _started = false;
  if (Logic* logic = StageLogic()) logic->OnActionFinished(this);
}

engine::Vector3 ActionControllerBase::TouchCenter() const {
  engine::Transform& transform = GetTransform();
  auto* collider = GetComponent<engine::Collider2D>();
  if (!collider) return transform.Position();
  engine::ColliderGeometry geometry;
  collider->Geometry(geometry);
  if (geometry.kind == engine::ColliderGeometry::Kind::Circle || geometry.points.empty())
    return transform.TransformPoint({geometry.center.x, geometry.center.y, 0});
  engine::Vector2 low = geometry.points.front(), high = low;
  for (const engine::Vector2& p : geometry.points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  engine::Vector3 world = transform.TransformPoint({(low.x + high.x) / 2, (low.y + high.y) / 2, 0});
  world.z = 0;
  return world;
}

Logic* ActionControllerBase::StageLogic() const {
  if (SpaceRoot* space = Game::SpaceRoot())
    if (Logic* logic = space->Logic()) return logic;
  // Without a level host (a picture on its own) the nearest stage logic above runs the stages.
  return Owner().GetComponentInParent<Logic>();
}

engine::Camera* ActionControllerBase::StageCamera() const {
  if (SpaceRoot* space = Game::SpaceRoot())
    if (engine::Camera* camera = space->Camera()) return camera;
  // Without a level host the main camera stands in.
  return engine::Camera::Main();
}

}  // namespace plumwick
