// RaceUI: a forward/backward control relay. Scene content calls the press and release of each
// control; subscribers hear which direction results: releasing one control while the other is
// held resumes the other direction, releasing the last held control stops.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class RaceUI : public engine::Component {
 public:
  using OnForward = std::function<void()>;
  using OnStop = std::function<void()>;

  OnForward _onForward;   // forward motion starts or resumes
  OnForward _onBackward;  // backward motion starts or resumes
  OnStop _onStop;         // no direction is held any more

  void Forward();
  void Backward();
  void StopForward();
  void StopBackward();

 private:
  static void Call(const std::function<void()>& callback) {
    if (callback) callback();
  }

  bool _isForward = false;
  bool _isBackward = false;
};

}  // namespace plumwick
