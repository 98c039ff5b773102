/*
 * Sends each enter, exit and stay message on under the same name and with the same payload;
 * without a target the collision is dropped.
 */
#include "game/interactions/CollideDispatcher.h"

#include <any>
#include <string>

#include "engine/core/SceneObject.h"

namespace plumwick {

CollideDispatcher::CollideDispatcher() {
  for (const char* message : {"OnCollisionEnter2D", "OnCollisionExit2D", "OnCollisionStay2D"})
    ListenMessage(message, [this, name = std::string(message)](const std::any& collision) {
      if (_target) _target->Owner().SendMessage(name, collision);
    });
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::CollideDispatcher, "CollideDispatcher")
