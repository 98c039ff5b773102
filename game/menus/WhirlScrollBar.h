// WhirlScrollBar: enlarges and raises the items of a strip as they near its centre mark. An item
// on the centre is drawn at maxScale and raised by maxOffset; from there both fall off linearly
// to normalScale and the resting height at the distance of the side mark and beyond. Every frame
// the items are also restacked so that the one nearest the centre is drawn (and touched) on top.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace plumwick {

class WhirlScrollBar : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> content;  // the parent of the items
  engine::Ref<engine::RectTransform> center;   // the centre mark
  engine::Ref<engine::RectTransform> side;     // a mark at the edge of the effect
  float maxScale = 1.2f;
  float normalScale = 1.0f;
  float maxOffset = 0.0f;

  float MaxDistance() const { return maxDistance; }
  float DefaultPosition() const { return defaultPosition; }

  static void Describe(engine::TypeDescription<WhirlScrollBar>& t) {
    t.Field("content", &WhirlScrollBar::content).Field("center", &WhirlScrollBar::center).Field("side", &WhirlScrollBar::side);
    t.Field("maxScale", &WhirlScrollBar::maxScale).Field("normalScale", &WhirlScrollBar::normalScale);
    t.Field("maxOffset", &WhirlScrollBar::maxOffset);
  }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  float defaultPosition = 0;
  float maxDistance = 0;
};

}  // namespace plumwick
