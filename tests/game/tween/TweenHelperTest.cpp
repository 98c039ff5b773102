#include "game/tween/TweenHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "TweenTestSupport.h"
#include "engine/core/Log.h"

using namespace plumwick;

using namespace tweentest;
using engine::Vector2;
using plumwick::EasingCallback;
using plumwick::TweenHelper;

namespace {

using EasingFn = float (*)(float, float, float, float);

// target gives a pointer to the stored function pointer, or null when the callback holds another
// kind of callable or nothing, so a lambda comes back as nullptr.
EasingFn Fn(const EasingCallback& e) {
  auto* target = e.target<EasingFn>();
  return target ? *target : nullptr;
}

// Runs segments on a probe and reads the path position at given times.
class PathRun {
 public:
  // The start goes into the probe before the tween is added, so the bindings find it there. With
  // the default start of zero, local and global paths read the same.
  explicit PathRun(const std::vector<TweenParam>& params, Vector2 start = {}) {
    probe[TweenType::X] = start.x;
    probe[TweenType::Y] = start.y;
    tween.addTween(&probe, params, false, Bindings(probe), 0);
  }
  // The tween takes time steps, while callers give absolute times, so the step is the distance
  // from the last call. Times must therefore rise from call to call.
  Vector2 At(float time) {
    tween.update(time - now);
    now = time;
    return {probe[TweenType::X], probe[TweenType::Y]};
  }
  Tween tween;
  Probe probe;
  float now = 0;
};

void ExpectNear(Vector2 a, Vector2 b, float tolerance = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST(TweenHelper, CircleRunsTheEllipseFromItsLeftPointOverTheTop) {
  auto params = TweenHelper::createCircle(4, 0, 0, 1, 2);
  // Four quarters on two axes; with a duration of 4 a quarter lasts one second.
  ASSERT_EQ(params.size(), 8u);
  for (const TweenParam& p : params) {
    EXPECT_EQ(p.offsetType, OffsetType::LOCAL) << "global is false when omitted";
    EXPECT_NE(p.initValue, TweenParam::NOT_SET);
  }
  struct Expected {
    TweenType type;
    float t0, t1, from, to;
    EasingFn easing;
  };
  // The four X quarters come first, then the four Y quarters. A sine ease-in from -1 to 0 is
  // exactly -cos, and a sine ease-out from 0 to 2 is 2 sin, which is why the axes use opposite
  // easings.
  const Expected table[] = {
      {TweenType::X, 0, 1, -1, 0, Easing::Sine::easeIn}, {TweenType::X, 1, 2, 0, 1, Easing::Sine::easeOut},
      {TweenType::X, 2, 3, 1, 0, Easing::Sine::easeIn},  {TweenType::X, 3, 4, 0, -1, Easing::Sine::easeOut},
      {TweenType::Y, 0, 1, 0, 2, Easing::Sine::easeOut}, {TweenType::Y, 1, 2, 2, 0, Easing::Sine::easeIn},
      {TweenType::Y, 2, 3, 0, -2, Easing::Sine::easeOut}, {TweenType::Y, 3, 4, -2, 0, Easing::Sine::easeIn},
  };
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(params[i].type, table[i].type) << i;
    EXPECT_EQ(params[i].initTime, table[i].t0) << i;
    EXPECT_EQ(params[i].endTime, table[i].t1) << i;
    EXPECT_EQ(params[i].initValue, table[i].from) << i;
    EXPECT_EQ(params[i].endValue, table[i].to) << i;
    EXPECT_EQ(Fn(params[i].easing), table[i].easing) << i;
  }
  // It is the ellipse x = -cos, y = 2 sin of the phase, also between the quarter points.
  PathRun run(TweenHelper::createCircle(4, 0, 0, 1, 2, true));
  for (float t : {0.5f, 1.0f, 1.7f, 2.0f, 2.5f, 3.0f, 3.9f, 4.0f}) {
    // At t = 1 the phase is a quarter turn and the point is (0, 2), the top; at t = 2 it is (1,
    // 0), the right end.
    double phase = 2 * std::numbers::pi * t / 4;
    ExpectNear(run.At(t), {static_cast<float>(-std::cos(phase)), static_cast<float>(2 * std::sin(phase))});
  }
}

TEST(TweenHelper, LinesKeepOnePaceAndMayCloseBackToTheStart) {
  const std::vector<Vector2> points{{0, 0}, {3, 0}, {3, 4}};
  // The pieces are 3 and 4 long and the time is 7, so the pace is one unit a second and the corner
  // falls at 3.
  auto open = TweenHelper::createLines(7, points, true, false);
  ASSERT_EQ(open.size(), 4u);
  EXPECT_EQ(open[0].type, TweenType::X);
  EXPECT_EQ(open[1].type, TweenType::Y);
  EXPECT_EQ(open[1].endTime, 3.0f);
  EXPECT_EQ(open[3].initTime, 3.0f);
  EXPECT_EQ(open[3].endTime, 7.0f);
  EXPECT_EQ(open[0].offsetType, OffsetType::GLOBAL);

  auto closed = TweenHelper::createLines(7, points, false, true);
  ASSERT_EQ(closed.size(), 6u);
  // Closing adds the diagonal of length 5, so 7 seconds now cover 12 units and the corners fall at
  // 1.75 and about 4.08.
  const float ends[] = {7.0f * 3 / 12, 7.0f * 7 / 12, 7.0f};
  // X and Y segments alternate, so the X segment of piece k is at 2 * k.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(closed[2 * k].endTime, ends[k], 1e-5f) << k;
  EXPECT_EQ(closed[4].initValue, 3.0f);
  EXPECT_EQ(closed[5].endValue, 0.0f) << "the closing piece returns to the first point";
  EXPECT_EQ(closed[0].offsetType, OffsetType::LOCAL);

  PathRun run(closed);
  // After 1.5 of the 12 units the point is half-way along the first side.
  ExpectNear(run.At(7.0f * 1.5f / 12), {1.5f, 0});
  ExpectNear(run.At(7.0f * 9.5f / 12), {1.5f, 2});  // half-way down the closing diagonal
}

TEST(TweenHelper, LinesTakeEasingsPerPieceAndRefuseTooFewPoints) {
  const std::vector<Vector2> points{{0, 0}, {1, 0}, {2, 0}};
  auto params = TweenHelper::createLines(2, points, {Easing::Sine::easeIn}, true, false);
  ASSERT_EQ(params.size(), 4u);
  EXPECT_EQ(Fn(params[0].easing), &Easing::Sine::easeIn);
  EXPECT_EQ(Fn(params[1].easing), &Easing::Sine::easeIn);
  // The easing list is one entry short, so the second piece falls back to linear.
  EXPECT_EQ(Fn(params[2].easing), &Easing::Linear::easeNone);
  EXPECT_TRUE(TweenHelper::createLines(1, {{1, 1}}, true, false).empty());
  EXPECT_TRUE(TweenHelper::createLines(1, {}, true, true).empty());
  EXPECT_TRUE(TweenHelper::createLines(1, {{1, 1}, {1, 1}}, true, true).empty()) << "no length, no pace";
}

TEST(TweenHelper, EasingLinesGoThereOrThereAndBack) {
  auto once = TweenHelper::createEasingLine(2, {Vector2{0, 0}, Vector2{4, 2}}, true);
  ASSERT_EQ(once.size(), 4u);
  // The one-way line is finished at half of the given time 2, and the probe then rests on the end
  // point.
  EXPECT_EQ(once[3].endTime, 1.0f);
  PathRun a(once);
  ExpectNear(a.At(0.5f), {2, 1});
  ExpectNear(a.At(1.0f), {4, 2});
  ExpectNear(a.At(2.0f), {4, 2});

  auto twice = TweenHelper::createEasingLine2(2, std::array<float, 4>{0, 0, 4, 2}, true);
  // Two halves there and two back, on two axes; the trip back begins at 1 and fills the second
  // half of the time.
  ASSERT_EQ(twice.size(), 8u);
  EXPECT_EQ(twice[4].initTime, 1.0f);
  EXPECT_EQ(twice[5].endTime, 1.5f);
  PathRun b(twice);
  for (float t : {0.3f, 0.5f, 1.0f, 1.25f, 1.5f, 2.0f}) {
    // The whole trip is one cosine wave: s is 0 at t = 0.5, giving (2, 1), then -1 at t = 1,
    // giving (4, 2), and 1 again at t = 2, back at the origin.
    float s = static_cast<float>(std::cos(2 * std::numbers::pi * t / 2));
    ExpectNear(b.At(t), {2 - 2 * s, 1 - s});
  }
}

TEST(TweenHelper, SplineSamplesEachPieceAndEndsOneSampleShortOfTheStart) {
  auto params = TweenHelper::createSpline(4, {{0, 0}, {1, 0}}, true, 0.1f);
  // Twenty samples have 19 gaps between them, and a gap takes one X and one Y segment.
  ASSERT_EQ(params.size(), 2u * 19) << "10 samples there, 10 back: 19 pieces";
  float total = 0;
  for (size_t k = 0; k < params.size(); k += 2) {
    EXPECT_EQ(params[k].type, TweenType::X);
    EXPECT_EQ(params[k + 1].type, TweenType::Y);
    EXPECT_EQ(params[k].endTime, params[k + 1].endTime);
    EXPECT_EQ(Fn(params[k].easing), &Easing::Linear::easeNone);
    // Ends up as the end time of the last piece, which must be the full duration although the path
    // stops short of its start.
    total = params[k].endTime;
  }
  EXPECT_NEAR(total, 4.0f, 1e-5f);
  EXPECT_EQ(params[0].initValue, 0.0f);
  // Index 18 is the X segment of the tenth gap, which runs from sample 9 to sample 10, counting
  // from 0.
  EXPECT_EQ(params[18].endValue, 1.0f) << "the tenth sample is the second point";
  const Vector2 last{params[params.size() - 2].endValue, params.back().endValue};
  // On a closed path of two points the neighbours wrap around, so the outer control points are
  // again the same two points.
  ExpectNear(last, TweenHelper::catmullRom({0, 0}, {1, 0}, {0, 0}, {1, 0}, 0.9f));
  EXPECT_GT(last.x, 0.0f) << "one sample before the first point";
}

TEST(TweenHelper, SplineWithTooFewPointsLogsAndGivesNothing) {
  std::vector<std::string> errors;
  engine::Log::SetEchoToStderr(false);
  int id = engine::Log::AddListener([&](std::string_view m, engine::LogLevel level) {
    if (level == engine::LogLevel::Error) errors.emplace_back(m);
  });
  EXPECT_TRUE(TweenHelper::createSpline(1, {{1, 1}}).empty());
  EXPECT_TRUE(TweenHelper::createSpline(1, {}).empty());
  // Coincident points also give an empty list but log nothing, hence exactly two errors below.
  EXPECT_TRUE(TweenHelper::createSpline(1, {{0, 0}, {0, 0}}).empty()) << "coincident points, no samples";
  engine::Log::RemoveListener(id);
  engine::Log::SetEchoToStderr(true);
  EXPECT_EQ(errors, (std::vector<std::string>{"createSpline - not enough points", "createSpline - not enough points"}));
}

TEST(TweenHelper, CatmullRomCurves) {
  const Vector2 p1{-1, 1}, p2{0, 0}, p3{2, 0}, p4{3, 1};
  ExpectNear(TweenHelper::catmullRom(p1, p2, p3, p4, 0), p2);
  ExpectNear(TweenHelper::catmullRom(p1, p2, p3, p4, 1), p3);
  // Outer points pulled to the segment's length 2: a = (-sqrt 2, sqrt 2), b = p3 + (sqrt 2, sqrt 2).
  const float r = std::sqrt(2.0f);
  const Vector2 a{-r, r}, b{2 + r, r};
  auto expected = [&](float t) {
    auto f = [t](float _a, float _p2, float _p3, float _b) {
      return 0.5f * (2 * _p2 + (_p3 - _a) * t + (2 * _a - 5 * _p2 + 4 * _p3 - _b) * t * t +
                     (3 * _p2 - 3 * _p3 + _b - _a) * t * t * t);
    };
    return Vector2{f(a.x, p2.x, p3.x, b.x), f(a.y, p2.y, p3.y, b.y)};
  };
  ExpectNear(TweenHelper::catmullRom(p1, p2, p3, p4, 0.5f), expected(0.5f));
  ExpectNear(TweenHelper::catmullRom(p1, p2, p3, p4, 0.5f), {1, -r / 8});
  // Zero neighbours normalise to zero.
  ExpectNear(TweenHelper::catmullRom(p2, p2, p3, p3, 0.5f), {1, 0});

  EXPECT_FLOAT_EQ(TweenHelper::catmullRomEx(0, 1, 2, 3, 0.5f), 1.5f);
  EXPECT_FLOAT_EQ(TweenHelper::catmullRomEx(0, 1, 3, 3, 0.5f), 2.0625f);
  EXPECT_FLOAT_EQ(TweenHelper::catmullRomEx(5, 1, 3, 7, 1), 3.0f);
}

}  // namespace
