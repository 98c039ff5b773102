#include "game/tween/Easing.h"

#include <cmath>

namespace plumwick {

namespace {
float Pow2(float exponent) { return std::pow(2.0f, exponent); }
}  // namespace

float Easing::Linear::easeNone(float t, float b, float c, float d) { return c * t / d + b; }

float Easing::Sine::easeIn(float t, float b, float c, float d) { return -c * std::cos(t / d * HALF_PI) + c + b; }
float Easing::Sine::easeOut(float t, float b, float c, float d) { return c * std::sin(t / d * HALF_PI) + b; }
float Easing::Sine::easeInOut(float t, float b, float c, float d) {
  return -c / 2 * (std::cos(PI * t / d) - 1) + b;
}

float Easing::Quad::easeIn(float t, float b, float c, float d) {
  float u = t / d;
  return c * u * u + b;
}
float Easing::Quad::easeOut(float t, float b, float c, float d) {
  float u = t / d;
  // With b 0, c 10, d 2 and t 1, u is 0.5 and the result 7.5: past halfway early, then slowing.
  return -c * u * (u - 2) + b;
}
float Easing::Quad::easeInOut(float t, float b, float c, float d) {
  // v runs from 0 to 2, so 1 is the midpoint.
  float v = t / (d / 2);
  if (v < 1) return c / 2 * v * v + b;
  return -c / 2 * ((v - 1) * (v - 3) - 1) + b;
}

float Easing::Quart::easeIn(float t, float b, float c, float d) {
  float u = t / d;
  return c * u * u * u * u + b;
}
float Easing::Quart::easeOut(float t, float b, float c, float d) {
  float u = t / d - 1;
  return -c * (u * u * u * u - 1) + b;
}
float Easing::Quart::easeInOut(float t, float b, float c, float d) {
  float v = t / (d / 2);
  if (v < 1) return c / 2 * v * v * v * v + b;
  // Moves the second half to -1..0, so the power falls to zero at the end.
  v -= 2;
  return -c / 2 * (v * v * v * v - 2) + b;
}

float Easing::Quint::easeIn(float t, float b, float c, float d) {
  float u = t / d;
  return c * u * u * u * u * u + b;
}
float Easing::Quint::easeOut(float t, float b, float c, float d) {
  float u = t / d - 1;
  return c * (u * u * u * u * u + 1) + b;
}
float Easing::Quint::easeInOut(float t, float b, float c, float d) {
  float v = t / (d / 2);
  if (v < 1) return c / 2 * v * v * v * v * v + b;
  v -= 2;
  // An odd power keeps the minus sign, hence + 2 here where the quartic has - 2.
  return c / 2 * (v * v * v * v * v + 2) + b;
}

float Easing::Expo::easeIn(float t, float b, float c, float d) {
  // The power never reaches zero: without this the curve would start c / 1024 too high.
  if (t == 0) return b;
  return c * Pow2(10 * (t / d - 1)) + b;
}
float Easing::Expo::easeOut(float t, float b, float c, float d) {
  if (t == d) return b + c;
  return c * (1 - Pow2(-10 * t / d)) + b;
}
float Easing::Expo::easeInOut(float t, float b, float c, float d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  float v = t / (d / 2);
  if (v < 1) return c / 2 * Pow2(10 * (v - 1)) + b;
  return c / 2 * (2 - Pow2(-10 * (v - 1))) + b;
}

}  // namespace plumwick
