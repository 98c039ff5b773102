// HideIfWide: hides its object, when enabled, on any screen that is not 4:3 landscape (height /
// width not 0.75 within single-precision rounding).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class HideIfWide : public engine::Component {
 protected:
  void OnEnable() override;
};

}  // namespace plumwick
