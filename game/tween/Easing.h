// Easing: the catalogue of easing curves every tween of the game uses (the classic quadratic,
// quartic, quintic, sine and exponential ease-in, ease-out and ease-in-out equations), in single
// precision.
//
// Every function has the EasingCallback shape (t, b, c, d): t is the time elapsed since the
// segment began, b the start value, c the change (end minus start) and d the segment's duration;
// the result is the value at t. Callers name them as Easing::Sine::easeInOut and so on.
//
// Notes
// - The quarter and half turns are the single-precision constants 1.5707964 and 3.1415927.
// - The engine never calls an easing with d = 0 (a zero-length segment jumps to its end value).
#pragma once

namespace plumwick {

class Easing {
 public:
  // Half and whole turn, as the curves use them.
  static constexpr float HALF_PI = 1.5707964f;
  static constexpr float PI = 3.1415927f;

  struct Linear {
    static float easeNone(float t, float b, float c, float d);
  };
  struct Sine {
    static float easeIn(float t, float b, float c, float d);
    static float easeOut(float t, float b, float c, float d);
    static float easeInOut(float t, float b, float c, float d);
  };
  struct Quad {
    static float easeIn(float t, float b, float c, float d);
    static float easeOut(float t, float b, float c, float d);
    static float easeInOut(float t, float b, float c, float d);
  };
  struct Quart {
    static float easeIn(float t, float b, float c, float d);
    static float easeOut(float t, float b, float c, float d);
    static float easeInOut(float t, float b, float c, float d);
  };
  struct Quint {
    static float easeIn(float t, float b, float c, float d);
    static float easeOut(float t, float b, float c, float d);
    static float easeInOut(float t, float b, float c, float d);
  };
  struct Expo {
    static float easeIn(float t, float b, float c, float d);
    static float easeOut(float t, float b, float c, float d);
    static float easeInOut(float t, float b, float c, float d);
  };
};

}  // namespace plumwick
