// ScrollRectSnap: makes a released scroll view settle on the nearest of its items. Each item of
// the view's content has a snap point, the normalized position that puts it in the middle of the
// view; once a finger has let go and the view has slowed below velocityThreshold, every frame
// moves the position a fraction (snapSmoothing x the view's elasticity x the frame's time) of
// the way to the nearest point. A finger that drags again stops the settling until it lets go.
//
// It sits on the scroll view's own object, so it hears the same begin- and end-drag.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"

namespace plumwick {

class ScrollRectSnap : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
 public:
  bool snapInH = true;
  bool snapInV = true;
  engine::Vector2 velocityThreshold{100, 100};
  float snapSmoothing = 10;

  void OnBeginDrag(const engine::PointerEventData& data) override;
  void OnEndDrag(const engine::PointerEventData& data) override;
  // The index of the element nearest to f (the first of equally near ones); 0 for none.
  static int32_t FindNearest(float f, const std::vector<float>& array);

  const std::vector<float>& Points() const { return points; }

  static void Describe(engine::TypeDescription<ScrollRectSnap>& t) {
    t.Field("snapInH", &ScrollRectSnap::snapInH).Field("snapInV", &ScrollRectSnap::snapInV);
    t.Field("velocityThreshold", &ScrollRectSnap::velocityThreshold).Field("snapSmoothing", &ScrollRectSnap::snapSmoothing);
  }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  std::vector<float> points;
  engine::Ref<engine::ScrollRect> scroll;
  bool LerpH = false;
  bool LerpV = false;
  float targetH = 0;
  float targetV = 0;
};

}  // namespace plumwick
