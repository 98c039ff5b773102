// DebugLevel: the screen-format guide frames of a level layout, drawn as gizmos around the
// object's position while gizmos are on and `show` is set: the 4:3 frame (green), the 16:9 frame
// (red), the side panel's strip (filled blue) and the picture's area beside it (faint red).
// It does nothing else.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {
class GizmoCanvas;
}

namespace plumwick {

class DebugLevel : public engine::Component {
 public:
  bool show = true;

  void DrawGizmos(engine::GizmoCanvas& canvas) const;

  static void Describe(engine::TypeDescription<DebugLevel>& t) { t.Field("show", &DebugLevel::show); }
};

}  // namespace plumwick
