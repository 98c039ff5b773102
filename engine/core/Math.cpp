/*
 * Turns angles in degrees into quaternions and quaternions into matrices, and supplies the matrix
 * arithmetic and text output of the math types. Euler and AngleAxis get their half-angle values
 * from SinCosDegrees, and Matrix4x4::TRS builds its matrix from the resulting unit quaternion. On
 * the way back, EulerAngles undoes Euler and passes its results through SnapAngle and Repeat360.
 * Nothing here keeps state between calls.
 */
#include "engine/core/Math.h"

namespace engine {

void SinCosDegrees(float degrees, float& sine, float& cosine) {
  // The remainder is exact, so a multiple of 90 reaches the equality tests below without rounding:
  // 450 becomes 90, and -90 becomes 270 after the line that follows.
  double d = std::fmod(static_cast<double>(degrees), 360.0);
  if (d < 0) d += 360.0;
  if (d == 0.0) { sine = 0; cosine = 1; return; }
  if (d == 90.0) { sine = 1; cosine = 0; return; }
  if (d == 180.0) { sine = 0; cosine = -1; return; }
  if (d == 270.0) { sine = -1; cosine = 0; return; }
  // The quarter turns return before this because pi is only approximate in binary: cos(pi / 2)
  // would come out near 6e-17 instead of 0.
  double r = d * (3.14159265358979323846 / 180.0);
  sine = static_cast<float>(std::sin(r));
  cosine = static_cast<float>(std::cos(r));
}

float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330.
  if (r < 0) r += 360.0f;
  // A tiny negative input such as -1e-9 rounds to exactly 360 when 360 is added; this brings it
  // back to 0 and keeps the upper bound excluded.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Quaternion Quaternion::Euler(Vector3 e) {
  float sx, cx, sy, cy, sz, cz;
  // A quaternion holds the sine and cosine of half the angle. A z of 180 halves to 90, which gives
  // exactly z = 1 and w = 0.
  SinCosDegrees(e.x * 0.5f, sx, cx);
  SinCosDegrees(e.y * 0.5f, sy, cy);
  SinCosDegrees(e.z * 0.5f, sz, cz);
  Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
  // The rightmost factor acts on a vector first. EulerAngles inverts this very product, so the two
  // must change together.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  // The axis may have any length above kEpsilon; scaling it to one keeps the result a unit
  // quaternion, since s * s + c * c is 1.
  Vector3 n = axis.Normalized();
  float s, c;
  SinCosDegrees(degrees * 0.5f, s, c);
  return {n.x * s, n.y * s, n.z * s, c};
}

Quaternion Quaternion::Normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  // A quaternion this short has no usable direction, and dividing by its length would blow up, so
  // it becomes "no rotation".
  if (m < kEpsilon) return Identity();
  return {x / m, y / m, z / m, w / m};
}

static float SnapAngle(float degrees) {
  float r = Repeat360(degrees);
  // 89.9995 has 90 as its nearest quarter turn, is 0.0005 away and snaps to it. 359.9995 snaps to
  // 360, which the return line wraps to 0.
  float nearest = std::round(r / 90.0f) * 90.0f;
  if (std::fabs(r - nearest) < 1e-3f) r = nearest;
  return r >= 360.0f ? r - 360.0f : r;
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Ry * Rx * Rz.
  double qx = x, qy = y, qz = z, qw = w;
  // For a unit quaternion this is sin x: the negated row 1, column 2 entry of the rotation that
  // TRS writes.
  double sinX = 2.0 * (qw * qx - qy * qz);
  // Rounding can push the value slightly past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.0, 1.0);
  double ex, ey, ez;
  if (std::fabs(sinX) > 0.999999) {
    ex = std::copysign(3.14159265358979323846 / 2, sinX);
    ey = std::atan2(2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz));
    ez = 0;
  } else {
    ex = std::asin(sinX);
    // Both arguments carry the factor cos x, which is positive here because asin yields an angle
    // between -90 and 90. It cancels out, and atan2 still picks the right quadrant; the same holds
    // for z below.
    ey = std::atan2(2.0 * (qx * qz + qw * qy), 1.0 - 2.0 * (qx * qx + qy * qy));
    ez = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz));
  }
  const double k = 180.0 / 3.14159265358979323846;
  // The angles may differ from those given to Euler while naming the same rotation: (100, 0, 0)
  // comes back as (80, 180, 180).
  return {SnapAngle(static_cast<float>(ex * k)), SnapAngle(static_cast<float>(ey * k)),
          SnapAngle(static_cast<float>(ez * k))};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  // Gives the same result as q * v * inverse(q) with less work, for a unit quaternion only. A
  // quarter turn about z applied to (1, 0, 0) has t = (0, 1.414, 0), and the sum below is (0, 1,
  // 0).
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

// Scales first, then rotates, then translates, so each rotation column carries one scale factor.
// The quaternion must have unit length; it is not normalized here.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  // Starts as the identity, which supplies the bottom row 0, 0, 0, 1 that is not written below.
  Matrix4x4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.At(0, 0) = (1 - 2 * (yy + zz)) * s.x;
  r.At(1, 0) = (2 * (xy + wz)) * s.x;
  r.At(2, 0) = (2 * (xz - wy)) * s.x;
  r.At(0, 1) = (2 * (xy - wz)) * s.y;
  r.At(1, 1) = (1 - 2 * (xx + zz)) * s.y;
  r.At(2, 1) = (2 * (yz + wx)) * s.y;
  r.At(0, 2) = (2 * (xz + wy)) * s.z;
  r.At(1, 2) = (2 * (yz - wx)) * s.z;
  r.At(2, 2) = (1 - 2 * (xx + yy)) * s.z;
  r.At(0, 3) = t.x;
  r.At(1, 3) = t.y;
  r.At(2, 3) = t.z;
  return r;
}

// Maps the box onto -1 to 1 on each axis: with l = 0 and r = 1280, x = 0 gives -1 and x = 1280
// gives 1. The view looks down negative z, so z = -n gives -1 and z = -f gives 1. The two bounds
// of a pair must differ, or the division is by zero.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
  Matrix4x4 o;
  o.At(0, 0) = 2 / (r - l);
  o.At(1, 1) = 2 / (t - b);
  o.At(2, 2) = -2 / (f - n);
  o.At(0, 3) = -(r + l) / (r - l);
  o.At(1, 3) = -(t + b) / (t - b);
  o.At(2, 3) = -(f + n) / (f - n);
  return o;
}

// The right operand applies first: (A * B) moves a point by B and then by A.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
      r.At(row, c) = s;
    }
  return r;
}

// Treats the point as having w = 1 and ignores the bottom row, so there is no perspective divide.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out the translation column, so directions and offsets turn and scale but do not move.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  // General 4x4 inverse (cofactors); transforms here are affine but may carry any scale.
  const float* a = m;
  float inv[16];
  // inv collects the transposed cofactors in the same column-major layout as m; dividing them by
  // the determinant gives the inverse.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Row 0 of the cofactor result times column 0 of the input gives the determinant, reusing values
  // already worked out.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // A matrix that flattens space, such as one with a zero scale, has no inverse and yields the
  // identity. The determinant follows the product of the three scales: a uniform 0.001 gives 1e-9
  // and still inverts.
  if (std::fabs(det) < 1e-20f) return r;
  float invDet = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
  return r;
}

// The printers take the number format and precision from the stream, so the default six digits may
// not restore the same float.
std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << '(' << v.x << ", " << v.y << ')'; }
std::ostream& operator<<(std::ostream& os, Vector3 v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
std::ostream& operator<<(std::ostream& os, Vector4 v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}
std::ostream& operator<<(std::ostream& os, Color c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}
std::ostream& operator<<(std::ostream& os, Quaternion q) {
  return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
