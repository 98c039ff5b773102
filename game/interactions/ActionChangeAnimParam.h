// ActionChangeAnimParam: sets a parameter of an animator: a bool, a float, or for any other kind
// the integer value through the float setter; finishes at once.
// Scene-file fields: "delay", "_animator", "_paramName", "_paramType" (Float 1, Int 3, Bool 4,
// Trigger 9), "_boolParam", "_floatParam", "_intParam".
#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Object.h"
#include "game/interactions/ActionBase.h"

namespace plumwick {

class ActionChangeAnimParam : public ActionBase {
 public:
  using ParamType = engine::AnimatorParameterType;

  static void Describe(engine::TypeDescription<ActionChangeAnimParam>& t) {
    t.Base<ActionBase>()
        .Field("_animator", &ActionChangeAnimParam::_animator)
        .Field("_paramName", &ActionChangeAnimParam::_paramName)
        .Field("_paramType", &ActionChangeAnimParam::_paramType)
        .Field("_boolParam", &ActionChangeAnimParam::_boolParam)
        .Field("_floatParam", &ActionChangeAnimParam::_floatParam)
        .Field("_intParam", &ActionChangeAnimParam::_intParam);
  }

 protected:
  void DoAction() override;

 private:
  engine::Ref<engine::Animator> _animator;
  std::string _paramName;
  ParamType _paramType = ParamType::Bool;
  bool _boolParam = false;
  float _floatParam = 0;
  int32_t _intParam = 0;
};

}  // namespace plumwick
