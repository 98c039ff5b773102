// IngameLayout: fits the in-game interface to the window, whatever its shape, and again whenever
// the window changes (a tablet or phone turned mid-level):
// - the interface canvases show their whole 1280x720 reference: on a screen wider than 16:9 they
//   follow its height, otherwise its width, so the corner buttons, the final panel and the pause
//   screen stay on screen and apart;
// - the side panel's slots fill the cream part of the tray (left of its rim) from top to bottom,
//   in two columns or one, whichever gives the larger slots (a tall window gets one column of
//   twelve big slots, so the picture keeps its full width and the pieces stay large);
// - the tray covers the window's full height;
// - the board is told the size of the box a resting piece fits into, so the pieces in the panel
//   follow the slots.
//
// Notes
// - The world is 2 × the tray camera's CameraSize.size units wide (12.8).
// - Scene-file fields: "_canvases", "_dock" (the panel's dock), "_slots" (the slots' parent),
//   "_tray" (the tray sprite in the world), "_trayCamera" (the camera that draws it).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace plumwick {

class IngameLayout : public engine::Component {
 public:
  static constexpr int kSlots = 12;
  // The tray's cream part, left of its rim, in world units (the tray sprite is 1.9 wide).
  static constexpr float kTrayInnerWidth = 1.76f;
  static constexpr float kTrayWidth = 1.9f, kTrayHeight = 21.0f;
  // The tray is drawn this much wider than its sprite, its left edge on the screen's: slots large
  // enough for a child's pieces, still left of every level's picture area (x > -4.16).
  static constexpr float kTrayWiden = 1.15f;
  // Room kept free around each slot and at the top and bottom of the column, in screen pixels
  // of a 1280 wide screen.
  static constexpr float kSlotMargin = 4.0f;
  static constexpr float kColumnMargin = 8.0f;
  // The share of a slot's smaller side that a resting piece's box takes: a pack's own factor
  // (PuzzleItem, up to 1.2) still keeps the piece inside its slot.
  static constexpr float kPieceFill = 0.82f;

  // The canvases' match on a screen of that size: its height when it is wider than 16:9, else
  // its width, so the whole 1280x720 reference is on the screen.
  static float MatchFor(int width, int height);
  // Lays the interface out for a screen of that size (the current one every frame it changes).
  void Apply(int width, int height);
  // Columns of the side panel in the last layout.
  int Columns() const { return _columns; }

  static void Describe(engine::TypeDescription<IngameLayout>& t) {
    t.Field("_canvases", &IngameLayout::_canvases)
        .Field("_dock", &IngameLayout::_dock)
        .Field("_slots", &IngameLayout::_slots)
        .Field("_tray", &IngameLayout::_tray)
        .Field("_trayCamera", &IngameLayout::_trayCamera);
  }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  // Half the world's width, in world units.
  float HalfWidth() const;

  std::vector<engine::Ref<engine::Canvas>> _canvases;
  engine::Ref<engine::Transform> _dock;
  engine::Ref<engine::Transform> _slots;
  engine::Ref<engine::Transform> _tray;
  engine::Ref<engine::Camera> _trayCamera;
  int _laidOutWidth = 0, _laidOutHeight = 0;
  int _columns = 2;
};

}  // namespace plumwick
