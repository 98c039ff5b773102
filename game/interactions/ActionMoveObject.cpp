#include "game/interactions/ActionMoveObject.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/tween/Easing.h"

using plumwick::OffsetType;
using plumwick::TweenParam;
using plumwick::TweenType;

void ActionMoveObject::DoAction() {
  engine::Vector3 t = _target->Position();
  auto track = [this](TweenType type, float endValue) {
    TweenParam param;
    param.type = type;
    param.endTime = _moveTime;
    param.endValue = endValue;
    param.offsetType = OffsetType::GLOBAL;
    param.easing = Easing::Sine::easeIn;
    return param;
  };
  _tween.addObjectTween(&_moved->Owner(), {track(TweenType::X, t.x), track(TweenType::Y, t.y)}, false, 0);
  Finish(_moveTime);
}

void ActionMoveObject::DoUpdate() { _tween.update(engine::Time::DeltaTime()); }

ENGINE_REGISTER_COMPONENT(ActionMoveObject, "ActionMoveObject")
