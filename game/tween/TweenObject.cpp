#include "game/tween/TweenObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/tween/TweenHelper.h"

namespace plumwick {

void TweenObject::OnStart() {
  // Overwrites whatever an earlier play or pause call set. Building does not depend on the flag,
  // so an object that is not played still takes its starting position on the path.
  tweenActive = playOnStart;
  if (tweenEnable) UpdateTweenPath(tweenProgress);
}

void TweenObject::OnUpdate() {
  if (tweenActive) tweener.update(engine::Time::DeltaTime());
}

void TweenObject::UpdateTweenPath(float progress) {
  const engine::Vector3 position = GetTransform().Position();
  switch (tweenType) {
    case ETweenType::Circle:
      AddTween(TweenHelper::createCircle(tweenPathTime, position.x, position.y, tweenRadiusH, tweenRadiusV, true), loop,
               progress);
      return;
    case ETweenType::Shake:
      // A random phase instead of the given progress keeps neighbouring shakes out of step.
      AddTween(TweenHelper::createEasingLine2(tweenPathTime, std::array<float, 4>{-shakeRadius, 0, shakeRadius, 0}, false), loop,
               engine::Random::Range(0.0f, 1.0f));
      return;
    case ETweenType::Spline:
    case ETweenType::Line: {
      if (tweenPathData.empty()) return;
      std::vector<engine::Vector2> points;
      std::vector<EasingCallback> easings;
      points.push_back(localSpace ? engine::Vector2{} : position.XY());
      for (const TweenPathData& point : tweenPathData) {
        points.push_back(point.pos.XY());
        switch (point.easing) {
          case EEasing::Linear: easings.emplace_back(Easing::Linear::easeNone); break;
          case EEasing::SineIn: easings.emplace_back(Easing::Sine::easeIn); break;
          case EEasing::SineOut: easings.emplace_back(Easing::Sine::easeOut); break;
          default: break;  // no easing: later pieces take the earlier entries
        }
      }
      if (tweenType == ETweenType::Line)
        AddTween(TweenHelper::createLines(tweenPathTime, points, easings, !localSpace, loop), loop, progress);
      else
        AddTween(TweenHelper::createSpline(tweenPathTime, points, !localSpace, 0.1f), loop, progress);
      return;
    }
  }
}

void TweenObject::AddTween(const std::vector<TweenParam>& tweenParams, bool _loop, float progress) {
  tweener.addObjectTween(&Owner(), tweenParams, _loop, progress);
}

// The argument is ignored: playing resumes from the time at which the tween was paused.
void TweenObject::PlayTween(bool /*fromStart*/) { tweenActive = true; }

void TweenObject::PauseTween(bool /*fromStart*/) { tweenActive = false; }

void TweenObject::PlayTween(engine::SceneObject* object, bool fromStart) {
  TweenObject* tween = object ? object->GetComponent<TweenObject>() : nullptr;
  if (!tween) {
    engine::Log::Error("TweenObject.PlayTween - the object has no TweenObject");
    return;
  }
  tween->PlayTween(fromStart);
}

void TweenObject::OffsetTweenPath(engine::Vector3 offset) {
  for (TweenPathData& point : tweenPathData) point.pos += offset;
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::TweenObject, "TweenObject")
