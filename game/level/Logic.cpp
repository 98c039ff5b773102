#include "game/level/Logic.h"

#include "engine/core/Log.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/interactions/ActionControllerBase.h"

namespace plumwick {

void Logic::Init() {
  _initialized = true;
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
  if (!UpdateActiveControllers()) {
    ++_curStageOrder;
    UpdateActiveControllers();
  }
  ResetNotify();
}

void Logic::OnUpdate() {
  if (_curState != EIngameState::Win) UpdateHotify();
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
