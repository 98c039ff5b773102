#include "game/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace plumwick;

namespace {

using Curve = float (*)(float, float, float, float);
// The normalised curve g(u) on [0, 1], written in its textbook closed form, in double precision.
using Reference = std::function<double(double)>;

struct Row {
  const char* name;
  Curve curve;
  Reference g;
};

constexpr double kPi = std::numbers::pi;

const std::vector<Row>& Rows() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<Row> rows = {
      {"Linear.easeNone", Easing::Linear::easeNone, [](double u) { return u; }},
      {"Sine.easeIn", Easing::Sine::easeIn, [](double u) { return 1 - std::cos(u * kPi / 2); }},
      {"Sine.easeOut", Easing::Sine::easeOut, [](double u) { return std::sin(u * kPi / 2); }},
      {"Sine.easeInOut", Easing::Sine::easeInOut, [](double u) { return (1 - std::cos(kPi * u)) / 2; }},
      {"Quad.easeIn", Easing::Quad::easeIn, [](double u) { return u * u; }},
      {"Quad.easeOut", Easing::Quad::easeOut, [](double u) { return 1 - (1 - u) * (1 - u); }},
      {"Quad.easeInOut", Easing::Quad::easeInOut,
       [](double u) { return u < 0.5 ? 2 * u * u : 1 - std::pow(2 - 2 * u, 2) / 2; }},
      {"Quart.easeIn", Easing::Quart::easeIn, [](double u) { return std::pow(u, 4); }},
      {"Quart.easeOut", Easing::Quart::easeOut, [](double u) { return 1 - std::pow(1 - u, 4); }},
      {"Quart.easeInOut", Easing::Quart::easeInOut,
       [](double u) { return u < 0.5 ? 8 * std::pow(u, 4) : 1 - std::pow(2 - 2 * u, 4) / 2; }},
      {"Quint.easeIn", Easing::Quint::easeIn, [](double u) { return std::pow(u, 5); }},
      {"Quint.easeOut", Easing::Quint::easeOut, [](double u) { return 1 - std::pow(1 - u, 5); }},
      {"Quint.easeInOut", Easing::Quint::easeInOut,
       [](double u) { return u < 0.5 ? 16 * std::pow(u, 5) : 1 - std::pow(2 - 2 * u, 5) / 2; }},
      {"Expo.easeIn", Easing::Expo::easeIn, [](double u) { return u == 0 ? 0 : std::pow(2, 10 * u - 10); }},
      {"Expo.easeOut", Easing::Expo::easeOut, [](double u) { return u == 1 ? 1 : 1 - std::pow(2, -10 * u); }},
      {"Expo.easeInOut", Easing::Expo::easeInOut,
       [](double u) {
         // The halves do not reach the ends by themselves: at u = 0 the first would give 2^-10 /
         // 2, about 0.0005, so both ends are set apart.
         if (u == 0) return 0.0;
         if (u == 1) return 1.0;
         return u < 0.5 ? std::pow(2, 20 * u - 10) / 2 : (2 - std::pow(2, -20 * u + 10)) / 2;
       }},
  };
  return rows;
}

TEST(Easing, EveryCurveMatchesItsDoublePrecisionForm) {
  // Start, change and duration chosen so that no point is a trivially exact one.
  struct Shape {
    float b, c, d;
  };
  const Shape shapes[] = {{2.0f, 3.0f, 1.5f}, {-1.25f, -4.0f, 0.8f}, {0.0f, 1.0f, 1.0f}};
  // 0 and 1 reach the special end cases, and 0.5 lands on the seam where the easeInOut formulas
  // change halves.
  const float fractions[] = {0.0f, 0.1f, 0.3f, 0.5f, 0.62f, 0.9f, 1.0f};
  for (const Row& row : Rows())
    for (const Shape& s : shapes)
      for (float f : fractions) {
        const float t = f * s.d;
        // Dividing the rounded t by the duration, instead of using f, gives the reference the same
        // input as the float curve; otherwise the rounding of f * d would count as an error of the
        // curve.
        const double expected = s.b + s.c * row.g(static_cast<double>(t) / s.d);
        const float actual = row.curve(t, s.b, s.c, s.d);
        // A few float roundings of values of the size of |b| + |c|.
        const double tolerance = 8 * 1.2e-7 * (std::fabs(s.b) + std::fabs(s.c));
        // For the first shape the allowance is 8 * 1.2e-7 * (2 + 3), about 4.8e-6.
        EXPECT_NEAR(actual, expected, tolerance) << row.name << " t=" << t << " b=" << s.b << " c=" << s.c
                                                 << " d=" << s.d;
      }
}

TEST(Easing, ExpoCurvesAreExactAtTheirEnds) {
  // Exact comparison shows that the end is a case of its own: the bare power would give 2 + 3 /
  // 1024, about 2.003.
  EXPECT_EQ(Easing::Expo::easeIn(0, 2, 3, 1.5f), 2.0f);
  // The third argument is the change and not the end value, so the curve ends at 2 + 3 = 5.
  EXPECT_EQ(Easing::Expo::easeOut(1.5f, 2, 3, 1.5f), 5.0f);
  EXPECT_EQ(Easing::Expo::easeInOut(0, 2, 3, 1.5f), 2.0f);
  EXPECT_EQ(Easing::Expo::easeInOut(1.5f, 2, 3, 1.5f), 5.0f);
}

TEST(Easing, QuarterAndHalfTurnConstants) {
  EXPECT_EQ(Easing::HALF_PI, 1.5707964f);
  EXPECT_EQ(Easing::PI, 3.1415927f);
  // The float argument selects the float overload of std::sin, so both sides can agree to the last
  // bit.
  EXPECT_EQ(Easing::Sine::easeOut(1, 0, 1, 1), std::sin(1.5707964f));
}

}  // namespace
