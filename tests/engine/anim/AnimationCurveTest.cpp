/*
 * Checks how a keyframe curve is read: the value it gives at a time, the tangents it derives for
 * smooth keys, and the key in force. Curves are built in memory through the Key helper and queried
 * directly, with no engine and no files. Times outside the keys are covered too and read as the
 * nearest end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/AnimationCurve.h"

using namespace engine;

namespace {

Keyframe Key(float t, float v, Interpolation i = Interpolation::Linear) {
  Keyframe k;
  k.time = t;
  k.value = v;
  k.interpolation = i;
  return k;
}

struct Sample {
  const char* what;
  AnimationCurve curve;
  float time;
  float expected;
};

TEST(AnimationCurve, ReadsBetweenItsKeysByEachSegmentsInterpolation) {
  AnimationCurve linear({Key(0, 0), Key(1, 10)});
  AnimationCurve step({Key(0, 0, Interpolation::Constant), Key(1, 10)});
  AnimationCurve jump({Key(0, 0), Key(1, 0), Key(1, 5), Key(2, 5)});
  // With flat tangents the eased share at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, hence the
  // 1.5625 out of 10 below, where a linear segment would give 2.5.
  AnimationCurve smooth({Key(0, 0, Interpolation::Smooth), Key(1, 10)});  // flat tangents
  AnimationCurve mixed({Key(0, 0, Interpolation::Constant), Key(1, 10), Key(2, 20)});
  const Sample samples[] = {
      {"before the first key", linear, -1, 0},
      {"on the first key", linear, 0, 0},
      {"a quarter of the way", linear, 0.25f, 2.5f},
      {"on the last key", linear, 1, 10},
      {"after the last key", linear, 3, 10},
      {"a step holds until the next key", step, 0.99f, 0},
      {"a step lands on the next key", step, 1, 10},
      {"two keys at one time jump: before", jump, 0.999f, 0},
      {"two keys at one time jump: the later key wins", jump, 1, 5},
      {"smooth, half-way, is symmetric", smooth, 0.5f, 5},
      {"smooth eases in", smooth, 0.25f, 1.5625f},
      {"a key's own interpolation governs its segment: step", mixed, 0.5f, 0},
      {"a key's own interpolation governs its segment: linear", mixed, 1.5f, 15},
  };
  for (const Sample& s : samples) EXPECT_NEAR(s.curve.Evaluate(s.time), s.expected, 1e-5f) << s.what;
}

TEST(AnimationCurve, AutomaticTangentsFollowTheNeighboursAndAreFlatAtTheEnds) {
  AnimationCurve curve({Key(0, 0, Interpolation::Smooth), Key(1, 1, Interpolation::Smooth), Key(2, 2, Interpolation::Smooth)});
  curve.AutoTangents({false, false, false});
  EXPECT_FLOAT_EQ(curve.Keys()[0].outTangent, 0);
  EXPECT_FLOAT_EQ(curve.Keys()[1].inTangent, 1);
  EXPECT_FLOAT_EQ(curve.Keys()[1].outTangent, 1);
  EXPECT_FLOAT_EQ(curve.Keys()[2].inTangent, 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 1);
  // The segment runs from 1 to 2 with slope 1 at its start and 0 at its end, so half-way the cubic
  // gives 1.5 + 0.125 = 1.625.
  EXPECT_GT(curve.Evaluate(1.5f), 1.5f) << "leaves the middle key rising, flattens towards the end";
}

TEST(AnimationCurve, KeyIndexAtNamesTheKeyInForce) {
  AnimationCurve curve({Key(0, 0), Key(0.5f, 1), Key(1, 2)});
  EXPECT_EQ(curve.KeyIndexAt(-1), 0);
  EXPECT_EQ(curve.KeyIndexAt(0.49f), 0);
  EXPECT_EQ(curve.KeyIndexAt(0.5f), 1);
  EXPECT_EQ(curve.KeyIndexAt(7), 2);
  // Times before the first key still name key 0, so -1 tells a curve without keys apart.
  EXPECT_EQ(AnimationCurve().KeyIndexAt(0), -1);
}

}  // namespace
