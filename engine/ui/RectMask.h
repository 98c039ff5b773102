// RectMask: clips what is drawn below it to its rectangle, and lets the pointer reach the
// elements below it only inside that rectangle (a scroll view's viewport).
//
// Notes
// - The clip rectangle is the axis-aligned bounds of the element's rectangle; masks nest.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RectMask : public Component {
 public:
  // The clip rectangle in its canvas's world (screen pixels under a screen-space canvas).
  Rect ScreenRect() const;

 protected:
  void OnCreate() override { RectTransform::Ensure(Owner()); }
};

}  // namespace engine
