#include "game/level/Logic.h"

#include "engine/core/Log.h"

#include <vector>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/frame/Game.h"
#include "game/interactions/ActionBase.h"
#include "game/interactions/ActionControllerBase.h"
#include "game/level/IngameUI.h"
#include "game/level/SpaceRoot.h"

namespace plumwick {

void Logic::Init() {
  _initialized = true;
  CutLongActionDelays();
  UpdateActiveControllers();
  _timeToNotify = _timeInterval;
}

bool Logic::UpdateActiveControllers() {
  bool stageHasController = false;
  for (ActionControllerBase* controller : Owner().GetComponentsInChildren<ActionControllerBase>(true)) {
    if (controller->IsPermanent()) continue;
    bool current = controller->StageOrder() == _curStageOrder;
    controller->SetIsAwake(current);
    stageHasController = stageHasController || current;
  }
  return stageHasController;
}

void Logic::OnActionStarted(ActionControllerBase* controller) {
  if (!controller->IsPermanent()) StopNotify();
}

void Logic::OnActionFinished(ActionControllerBase* controller) {
  if (controller->IsPermanent()) return;
  // The object goes at the end of the frame; the component goes now, so that the stage below
  // no longer counts it.
  engine::Destroy(&controller->Owner());
  engine::DestroyImmediate(controller);
  // The counter goes up by one per finish at most, so stage numbers must run from 0 without gaps:
  // a stage with no controller wakes nothing.
  if (!UpdateActiveControllers()) {
    ++_curStageOrder;
    UpdateActiveControllers();
  }
  ResetNotify();
}

void Logic::OnUpdate() {
  if (_curState != EIngameState::Win) UpdateHotify();
  if (_initialized) WatchForAStuckStage();
}

void Logic::CutLongActionDelays() {
  for (ActionBase* action : Owner().GetComponentsInChildren<ActionBase>(true)) {
    if (action->delay <= kLongestActionDelay) continue;  // also true of NaN: cut below
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", action->delay);
    engine::Log::Error("The action " + std::string(action->TypeName()) + " of \"" + action->Owner().Name() + "\" waits " +
                       seconds + " s, longer than any action may; it waits " +
                       std::to_string(static_cast<int>(kStuckWait)) + " s");
    action->delay = kStuckWait;
  }
}

void Logic::WatchForAStuckStage() {
  if (_movedOn) return;
  _stuckWatch += engine::Time::DeltaTime();
  if (_stuckWatch < kStuckWait) return;
  _stuckWatch = 0;
  SpaceRoot* root = Game::SpaceRoot();
  IngameUI* ui = root ? root->IngameMenu() : nullptr;
  if (ui && ui->Final() && ui->Final()->Owner().ActiveInHierarchy()) return;  // the animal is revealed
  int32_t next = std::numeric_limits<int32_t>::max();
  for (ActionControllerBase* controller : Owner().GetComponentsInChildren<ActionControllerBase>(true)) {
    if (controller->IsPermanent()) continue;
    // A controller of the stage, even on an object that something is still to show, is the stage's.
    if (controller->StageOrder() == _curStageOrder) return;
    if (controller->StageOrder() > _curStageOrder) next = std::min(next, controller->StageOrder());
  }
  if (next != std::numeric_limits<int32_t>::max()) {
    engine::Log::Error("Stage " + std::to_string(_curStageOrder) + " of the level has no controller; stage " +
                       std::to_string(next) + " wakes");
    _curStageOrder = next;
    UpdateActiveControllers();
    ResetNotify();
    return;
  }
  engine::Log::Error("The level has no stage left to play after stage " + std::to_string(_curStageOrder) +
                     " and never revealed its animal; it finishes");
  _movedOn = true;
  if (root && ui) root->ShowFinal("", nullptr);
}

void Logic::UpdateHotify() {
  _timeToNotify -= engine::Time::DeltaTime();
  if (_timeToNotify > 0) return;
  std::vector<ActionControllerBase*> candidates;
  for (ActionControllerBase* controller : Owner().GetComponentsInChildren<ActionControllerBase>(false))
    if (controller->StageOrder() == _curStageOrder && controller->HasNotify()) candidates.push_back(controller);
  if (candidates.empty()) return;
  ActionControllerBase* chosen = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
  engine::Log::Info("Hint: " + chosen->Owner().Name() + " (" + std::string(chosen->TypeName()) + ")");
  chosen->ShowNotify(_notify.Get());
  ResetNotify();
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::Logic, "Logic")
