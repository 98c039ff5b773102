// CollideDispatcher: relays the 2D collisions of its own scene object to another object, so that a
// body on one object can drive a CollideActionController on another.
//
// Scene-file fields: "_target".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace plumwick {

class CollideDispatcher : public engine::Component {
 public:
  CollideDispatcher();

  static void Describe(engine::TypeDescription<CollideDispatcher>& t) {
    t.Field("_target", &CollideDispatcher::_target);
  }

 private:
  engine::Ref<engine::Transform> _target;
};

}  // namespace plumwick
