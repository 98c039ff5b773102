// CloudMove: drifts its object sideways; past the bound it reappears on the opposite side.
// `_ambient` marks the drift as background motion, which the frame loop may show at a lower rate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class CloudMove : public engine::Component {
 public:
  static void Describe(engine::TypeDescription<CloudMove>& t) {
    t.Field("_bound", &CloudMove::_bound).Field("_speed", &CloudMove::_speed).Field("_ambient", &CloudMove::_ambient);
  }

 public:
  bool MovesAmbiently() const override { return _ambient; }

 protected:
  void OnUpdate() override;

 private:
  float _bound = 8.0f;
  float _speed = -0.1f;
  bool _ambient = false;
};

}  // namespace plumwick
