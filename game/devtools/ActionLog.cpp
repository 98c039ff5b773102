#include "game/devtools/ActionLog.h"

#include "engine/core/Log.h"

namespace plumwick {

void ActionLog::DoAction() {
  engine::Log::Info("[ActionLog] " + text);
  Finish(0);
}

ENGINE_REGISTER_COMPONENT(ActionLog, "ActionLog")

}  // namespace plumwick
