// PlaySkeltaAnimEvent: starts a skeletal animation named by a short text, "Walk 1" (looping),
// "Jump 0" (once) or "Idle" (looping), on track 0 of its skeleton at its own speed.
#pragma once

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class PlaySkeltaAnimEvent : public engine::Component {
 public:
  // The animation name and loop flag that `animParams` asks for: the first match of
  // "(\D*) ([0-9])" gives the name (group 1) and loops when group 2 is "1"; without a match the
  // whole text is the name and it loops.
  struct Request {
    std::string name;
    bool loop = true;
  };
  static Request Parse(const std::string& animParams);

  void Play(const std::string& animParams);

  static void Describe(engine::TypeDescription<PlaySkeltaAnimEvent>& t) {
    t.Field("_skeleton", &PlaySkeltaAnimEvent::_skeleton).Field("_speed", &PlaySkeltaAnimEvent::_speed);
  }

 private:
  engine::Ref<engine::SkeletonAnimation> _skeleton;
  float _speed = 1;
};

}  // namespace plumwick
