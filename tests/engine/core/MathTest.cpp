/*
 * Checks the engine's angle, quaternion and matrix arithmetic against values worked out by hand.
 * Quarter and whole turns are mostly compared for equality, other results within a small
 * tolerance.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Math, SinCosIsExactAtQuarterTurns) {
  struct Case { float degrees, sine, cosine; };
  // Angles outside one turn are included: 450 must act as 90, and -720 as 0.
  for (Case c : {Case{0, 0, 1}, Case{90, 1, 0}, Case{180, 0, -1}, Case{270, -1, 0}, Case{360, 0, 1},
                 Case{-90, -1, 0}, Case{450, 1, 0}, Case{-720, 0, 1}}) {
    float s, co;
    SinCosDegrees(c.degrees, s, co);
    EXPECT_EQ(s, c.sine) << c.degrees;
    EXPECT_EQ(co, c.cosine) << c.degrees;
  }
}

TEST(Math, WholeTurnsGiveExactQuaternionZ) {
  EXPECT_EQ(Quaternion::Euler(0, 0, 360).z, 0.0f);
  EXPECT_EQ(Quaternion::Euler(0, 0, 180).z, 1.0f);
  // The z part is the sine of half the angle, so 540 gives sin 270 = -1. The sign shows that the
  // angle is not first folded into one turn.
  EXPECT_EQ(Quaternion::Euler(0, 0, 540).z, -1.0f);
  EXPECT_EQ(Quaternion::Euler(0, 0, 720).w, 1.0f);
}

TEST(Math, EulerRoundTripsAndSnapsQuarterTurns) {
  for (float z : {0.f, 90.f, 180.f, 270.f, 33.5f, 359.f}) {
    Vector3 e = Quaternion::Euler(0, 0, z).EulerAngles();
    EXPECT_NEAR(e.z, z, 1e-4f);
    if (std::fmod(z, 90.f) == 0) {
      EXPECT_EQ(e.z, z);
    }
  }
  Vector3 e = Quaternion::Euler(10, 20, 30).EulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3f);
  EXPECT_NEAR(e.y, 20, 1e-3f);
  EXPECT_NEAR(e.z, 30, 1e-3f);
}

TEST(Math, TrsMatrixInvertsAndRotatesLikeTheQuaternion) {
  Quaternion q = Quaternion::Euler(0, 0, 90);
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 0}, q, {2, 3, 1});
  Vector3 p = m.MultiplyPoint({1, 0, 0});
  // Scale, then turn, then move: (1,0,0) becomes (2,0,0), then (0,2,0), then (1,4,0).
  EXPECT_NEAR(p.x, 1, 1e-6f);
  EXPECT_NEAR(p.y, 4, 1e-6f);
  Vector3 back = m.Inverse().MultiplyPoint(p);
  EXPECT_NEAR(back.x, 1, 1e-5f);
  EXPECT_NEAR(back.y, 0, 1e-5f);
  Vector3 r = q * Vector3{1, 0, 0};
  EXPECT_NEAR(r.x, 0, 1e-6f);
  EXPECT_NEAR(r.y, 1, 1e-6f);
}
