#include "game/presentation/SelfDestroy.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace plumwick {

void SelfDestroy::OnStart() {
  if (withNotify) StartRoutine(NotifyThenDestroy());
  else engine::Destroy(&Owner(), timeToDestroy);
}

engine::Routine SelfDestroy::NotifyThenDestroy() {
  co_await engine::WaitSeconds(timeToDestroy);
  // Sent before Destroy, while the object's components can still receive it.
  Owner().SendMessage(Message);
  engine::Destroy(&Owner());
}

ENGINE_REGISTER_COMPONENT(SelfDestroy, "SelfDestroy")

}  // namespace plumwick
