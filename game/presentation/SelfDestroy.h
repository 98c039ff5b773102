// SelfDestroy: removes its scene object a set time after its first frame, optionally telling
// the object's components first with the message "PreDestroy".
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class SelfDestroy : public engine::Component {
 public:
  inline static const std::string Message = "PreDestroy";

  float timeToDestroy = 1.0f;
  bool withNotify = false;

  static void Describe(engine::TypeDescription<SelfDestroy>& t) {
    t.Field("timeToDestroy", &SelfDestroy::timeToDestroy).Field("withNotify", &SelfDestroy::withNotify);
  }

 protected:
  void OnStart() override;

 private:
  engine::Routine NotifyThenDestroy();
};

}  // namespace plumwick
