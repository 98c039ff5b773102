#include "game/interactions/HintHand.h"

#include <vector>

#include "game/tween/Easing.h"
#include "game/tween/TweenObject.h"
#include "game/tween/TweenParam.h"

namespace plumwick::HintHand {
namespace {

// One segment of the path: from `start` to `end` between the two times.
TweenParam Segment(TweenType type, float start, float end, float from, float to) {
  TweenParam p;
  p.type = type;
  p.offsetType = OffsetType::GLOBAL;
  p.initTime = from;
  p.endTime = to;
  p.initValue = start;
  p.endValue = end;
  p.easing = Easing::Sine::easeInOut;
  return p;
}

}  // namespace

void Tap(engine::Animator* hand, engine::Vector3 at, float riseSpeed) {
  if (!hand) return;  // a level without a hint object still plays
  hand->GetTransform().SetPosition(at);
  if (riseSpeed > 0)
    if (auto* path = hand->GetComponent<TweenObject>()) {
      TweenParam rise = Segment(TweenType::Y, at.y, at.y + riseSpeed * kTapSeconds, 0, kTapSeconds);
      rise.easing = Easing::Linear::easeNone;
      path->AddTween({rise}, false, 0);
    }
  hand->Play("Notify_Click", -1, 0);
}

void Rub(engine::Animator* hand, engine::Rect area) {
  if (!hand) return;
  const engine::Vector2 centre = area.center();
  const float left = centre.x - area.width / 4, right = centre.x + area.width / 4;
  hand->GetTransform().SetPosition({left, centre.y, 0});
  if (auto* path = hand->GetComponent<TweenObject>()) {
    // Two strokes there and back while the hand is pressed (0.25 s to 1.9 s of its clip).
    std::vector<TweenParam> strokes;
    const float leg = (1.9f - 0.25f) / 4;
    for (int i = 0; i < 4; ++i) {
      const bool out = i % 2 == 0;
      strokes.push_back(Segment(TweenType::X, out ? left : right, out ? right : left, 0.25f + i * leg, 0.25f + (i + 1) * leg));
    }
    path->AddTween(strokes, false, 0);
  }
  hand->Play("Notify_Drag", -1, 0);
}

}  // namespace plumwick::HintHand
