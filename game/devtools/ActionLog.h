// ActionLog: a developer's action for test levels — when its controller runs, it writes its text
// to the log ("[ActionLog] the apple is in the basket") and finishes at once, so a whole-game
// run can see which actions ran and in what order.
#pragma once

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "game/interactions/ActionBase.h"

namespace plumwick {

class ActionLog : public ActionBase {
 public:
  std::string text;

  static void Describe(engine::TypeDescription<ActionLog>& t) {
    t.Base<ActionBase>();
    t.Field("text", &ActionLog::text);
  }

 protected:
  void DoAction() override;
};

}  // namespace plumwick
