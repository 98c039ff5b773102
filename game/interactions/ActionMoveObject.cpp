#include "game/interactions/ActionMoveObject.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/interactions/SineInTrack.h"

namespace plumwick {

using plumwick::SineInTrack;
using plumwick::TweenType;

void ActionMoveObject::DoAction() {
  // The target is read once, so moving it later does not change where the object ends up.
  engine::Vector3 t = _target->Position();
  _tween.addObjectTween(&_moved->Owner(),
                        {SineInTrack(TweenType::X, t.x, 0, _moveTime), SineInTrack(TweenType::Y, t.y, 0, _moveTime)},
                        false, 0);
  Finish(_moveTime);
}

void ActionMoveObject::DoUpdate() { _tween.update(engine::Time::DeltaTime()); }

ENGINE_REGISTER_COMPONENT(ActionMoveObject, "ActionMoveObject")

}  // namespace plumwick
