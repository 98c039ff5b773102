// CameraSize: keeps the visible width of its object's camera at 2 × `size` world units whatever
// the screen's proportions, by setting the orthographic size to `size` / aspect before the first
// frame and in every frame (6.4 gives 3.6 on 16:9 and 4.8 on 4:3).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class CameraSize : public engine::Component {
 public:
  float size = 1.0f;

  static void Describe(engine::TypeDescription<CameraSize>& t) { t.Field("size", &CameraSize::size); }

 protected:
  void OnStart() override { Apply(); }
  void OnUpdate() override { Apply(); }

 private:
  void Apply();
};

}  // namespace plumwick
