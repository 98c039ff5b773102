#include "game/interactions/ActionChangeAnimParam.h"

namespace plumwick {

void ActionChangeAnimParam::DoAction() {
  if (_paramType == ParamType::Bool) _animator->SetBool(_paramName, _boolParam);
  else if (_paramType == ParamType::Float) _animator->SetFloat(_paramName, _floatParam);
  // Every other kind goes through the float setter, as the scenes were made for.
  else _animator->SetFloat(_paramName, static_cast<float>(_intParam));
  Finish(0);
}

ENGINE_REGISTER_COMPONENT(ActionChangeAnimParam, "ActionChangeAnimParam")

}  // namespace plumwick
