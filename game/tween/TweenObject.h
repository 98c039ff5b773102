// TweenObject: moves its own scene object along a path set up in the scene editor — a smooth
// closed curve, a polyline, an ellipse around the object or a horizontal shake — or along a
// segment list that code hands it. It owns one Tween and advances it every frame while active.
//
// Scene-file fields (FieldCodec forms): tweenEnable, loop, playOnStart, localSpace, tweenType
// (ETweenType as an integer), tweenPathData ([{"pos": [x, y, z], "easing": 0}, ...]),
// tweenPathTime, tweenProgress, tweenRadiusH, tweenRadiusV, shakeRadius.
//
// Notes
// - Before its first frame it copies playOnStart into its active flag, then builds the path
//   tween when tweenEnable is set. While inactive the tween keeps its place and time.
// - With localSpace the path is made of offsets from where the object stands when the tween is
//   built; otherwise of world positions.
// - Shakes start at a random point of their cycle, so that shaking objects are out of step.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/tween/Tween.h"

namespace plumwick {

class TweenObject : public engine::Component {
 public:
  enum class ETweenType : int32_t { Spline = 0, Line = 1, Circle = 2, Shake = 3 };
  enum class EEasing : int32_t { Linear = 0, SineIn = 1, SineOut = 2 };

  // One path point; `easing` shapes the piece of a Line path that arrives at it.
  struct TweenPathData {
    engine::Vector3 pos{};  // only x and y are used
    EEasing easing = EEasing::Linear;

    static void DescribeRecord(engine::RecordDescription<TweenPathData>& r) {
      r.Field("pos", &TweenPathData::pos).Field("easing", &TweenPathData::easing);
    }
  };

  bool tweenEnable = false;  // build the path tween before the first frame
  bool loop = true;          // the path loops (and a polyline closes back to its start)
  bool playOnStart = true;
  bool localSpace = true;
  ETweenType tweenType = ETweenType::Spline;
  std::vector<TweenPathData> tweenPathData;
  float tweenPathTime = 10;  // seconds for one run of the path
  float tweenProgress = 0;   // fraction of the path already run when it is built
  float tweenRadiusH = 1;
  float tweenRadiusV = 1;
  float shakeRadius = 0.1f;
  Tween tweener;

  // Builds the path tween from the fields and starts it `progress` of the way through.
  void UpdateTweenPath(float progress);
  // Starts a tween of the own object with the given segments.
  void AddTween(const std::vector<TweenParam>& tweenParams, bool loop, float progress);
  void PlayTween(bool fromStart);
  void PauseTween(bool fromStart);
  // Plays the TweenObject of `object`; logs an error when it has none.
  static void PlayTween(engine::SceneObject* object, bool fromStart);
  // Moves every path point by `offset` (a running tween is not rebuilt).
  void OffsetTweenPath(engine::Vector3 offset);

  bool IsTweenActive() const { return tweenActive; }

  static void Describe(engine::TypeDescription<TweenObject>& t) {
    t.Field("tweenEnable", &TweenObject::tweenEnable)
        .Field("loop", &TweenObject::loop)
        .Field("playOnStart", &TweenObject::playOnStart)
        .Field("localSpace", &TweenObject::localSpace)
        .Field("tweenType", &TweenObject::tweenType)
        .Field("tweenPathData", &TweenObject::tweenPathData)
        .Field("tweenPathTime", &TweenObject::tweenPathTime)
        .Field("tweenProgress", &TweenObject::tweenProgress)
        .Field("tweenRadiusH", &TweenObject::tweenRadiusH)
        .Field("tweenRadiusV", &TweenObject::tweenRadiusV)
        .Field("shakeRadius", &TweenObject::shakeRadius);
  }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool tweenActive = false;  // whether the tween is advanced
};

}  // namespace plumwick
