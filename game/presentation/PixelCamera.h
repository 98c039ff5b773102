// PixelCamera: keeps its camera's world units equal to screen pixels, origin at the bottom-left:
// the space an interface canvas lays its elements out in. The interface camera of the game scene
// carries it, so that code converting between the interface and the world can go through a real
// camera. It sets the orthographic size to half the screen's height and centres the camera on the
// screen, before the first frame and in every frame (the window may be resized).
#pragma once

#include "engine/core/Component.h"

namespace plumwick {

class PixelCamera : public engine::Component {
 protected:
  void OnCreate() override { Apply(); }
  void OnUpdate() override { Apply(); }

 private:
  void Apply();
};

}  // namespace plumwick
