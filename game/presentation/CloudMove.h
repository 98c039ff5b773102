// CloudMove: drifts its object sideways; past the bound it reappears on the opposite side.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

class CloudMove : public engine::Component {
 public:
  static void Describe(engine::TypeDescription<CloudMove>& t) {
    t.Field("_bound", &CloudMove::_bound).Field("_speed", &CloudMove::_speed);
  }

 protected:
  void OnUpdate() override;

 private:
  float _bound = 8.0f;
  float _speed = -0.1f;
};
