// LogoRoot: the root of the logo scene; shows the logo for its show time, then moves on to the
// menu behind the loading screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class LogoRoot : public engine::Component {
 public:
  static void Describe(engine::TypeDescription<LogoRoot>& t) { t.Field("_showTime", &LogoRoot::_showTime); }

 protected:
  void OnCreate() override;

 private:
  engine::Routine Show();
  float _showTime = 5.0f;
};

}  // namespace plumwick
