#include "game/level/IngameLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Game.h"
#include "game/level/Puzzle.h"
#include "game/level/SpaceRoot.h"
#include "game/presentation/CameraSize.h"

namespace plumwick {

namespace {

constexpr float kReferenceAspect = 1280.0f / 720.0f;

}  // namespace

float IngameLayout::MatchFor(int width, int height) {
  return static_cast<float>(width) > kReferenceAspect * static_cast<float>(height) ? 1.0f : 0.0f;
}

void IngameLayout::OnStart() { Apply(engine::Screen::Width(), engine::Screen::Height()); }

void IngameLayout::OnUpdate() {
  const int w = engine::Screen::Width(), h = engine::Screen::Height();
  if (w != _laidOutWidth || h != _laidOutHeight) Apply(w, h);
}

float IngameLayout::HalfWidth() const {
  if (_trayCamera)
    if (auto* size = _trayCamera->Owner().GetComponent<CameraSize>()) return size->size;
  return 6.4f;
}

void IngameLayout::Apply(int width, int height) {
  if (width <= 0 || height <= 0) return;
  _laidOutWidth = width;
  _laidOutHeight = height;

  float scale = 1;  // screen pixels per reference unit
  for (const engine::Ref<engine::Canvas>& canvas : _canvases) {
    if (!canvas) continue;
    canvas->SetMatchWidthOrHeight(MatchFor(width, height));
    scale = canvas->ScaleFor(width, height);
  }

  const float pixelsPerUnit = static_cast<float>(width) / (2 * HalfWidth());
  if (_tray) {
    // Tall windows show more than the tray's own height.
    const float viewHeight = static_cast<float>(height) / pixelsPerUnit;
    _tray->SetLocalScale({kTrayWiden, std::max(1.0f, viewHeight / kTrayHeight * 1.02f), 1});
    engine::Vector3 p = _tray->LocalPosition();
    _tray->SetLocalPosition({-HalfWidth() + kTrayWidth * kTrayWiden / 2, p.y, p.z});
  }

  // The column in screen pixels: the tray's cream part, the window's height.
  const float columnWidth = kTrayInnerWidth * kTrayWiden * pixelsPerUnit;
  const float margin = kSlotMargin * scale, columnMargin = kColumnMargin * scale;
  const float columnHeight = static_cast<float>(height) - 2 * columnMargin;
  float best = 0;
  for (int columns : {2, 1}) {
    const int rows = (kSlots + columns - 1) / columns;
    const float side = std::min(columnWidth / columns, columnHeight / rows) - 2 * margin;
    if (side > best) best = side, _columns = columns;
  }
  const int rows = (kSlots + _columns - 1) / _columns;
  const float cellWidth = columnWidth / _columns, cellHeight = columnHeight / rows;

  if (auto* dock = dynamic_cast<engine::RectTransform*>(_dock.Get())) {
    dock->SetAnchorMin({0, 0});
    dock->SetAnchorMax({0, 1});
    dock->SetPivot({0.5f, 0.5f});
    dock->SetSizeDelta({columnWidth / scale, 0});
    dock->SetAnchoredPosition({columnWidth / scale / 2, 0});
  }
  if (_slots) {
    int index = 0;
    for (engine::Transform* child : _slots->Children()) {
      auto* slot = dynamic_cast<engine::RectTransform*>(child);
      if (!slot || index >= kSlots) continue;
      const int row = index / _columns, column = index % _columns;
      ++index;
      slot->SetAnchorMin({0, 0.5f});
      slot->SetAnchorMax({0, 0.5f});
      slot->SetPivot({0.5f, 0.5f});
      slot->SetAnchoredPosition({(column + 0.5f) * cellWidth / scale, (rows / 2.0f - row - 0.5f) * cellHeight / scale});
      slot->SetSizeDelta({(cellWidth - 2 * margin) / scale, (cellHeight - 2 * margin) / scale});
    }
  }

  // The box a resting piece fits into, in world units.
  const float box = kPieceFill * (std::min(cellWidth, cellHeight) - 2 * margin);
  if (SpaceRoot* root = Game::SpaceRoot(); root && root->Puzzle()) root->Puzzle()->SetSlotBox(box / pixelsPerUnit);
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::IngameLayout, "IngameLayout")
