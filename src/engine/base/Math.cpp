/*
 * Implements the rotation and matrix arithmetic of the value types. Angles in degrees become
 * quaternions, and TRS turns those into matrices that can be multiplied, applied to points or
 * inverted. In quaternion and matrix products alike, the right-hand operand acts first. Rotate and
 * TRS need unit quaternions; the point and inverse routines need a bottom row of 0, 0, 0, 1.
 */
#include "engine/base/Math.h"

namespace eng {

Quat Quat::AngleAxis(float deg, Vec3 axis) {
  Vec3 a = axis.Normalized();
  float h = deg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::FromEuler(Vec3 deg) {
  // A turn about z alone leaves x and y exactly 0, the case ToEuler tests for first.
  if (deg.x == 0 && deg.y == 0) return AngleAxis(deg.z, {0, 0, 1});
  return AngleAxis(deg.y, {0, 1, 0}) * AngleAxis(deg.x, {1, 0, 0}) * AngleAxis(deg.z, {0, 0, 1});
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
  // Equals q * v * inverse(q) with two cross products. For 90 degrees about z and v = (1, 0, 0), t
  // is (0, 1.414, 0) and the sum is (0, 1, 0).
  Vec3 q{x, y, z};
  Vec3 t = Vec3::Cross(q, v) * 2.0f;
  return v + t * w + Vec3::Cross(q, t);
}

// Maps into [0, 360), so -90 becomes 270. The last 0.0005 degrees snap to 0, so that rounding
// noise such as -0.0001 does not come out as 359.9999.
static float NormalizeDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 359.9995f) a = 0;
  return a;
}

Vec3 Quat::ToEuler() const {
  if (x == 0 && y == 0) {
    return {0, 0, NormalizeDegrees(2.0f * std::atan2(z, w) * kRad2Deg)};
  }
  // Inverse of Y * X * Z.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  if (std::fabs(sinX) < 0.99999f) {
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  } else {
    // With x near +90 or -90, y and z turn about the same axis and only their combination is
    // known. All of it goes to y: (90, 30, 10) reads back as about (90, 20, 0).
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  }
  return {NormalizeDegrees(ex * kRad2Deg), NormalizeDegrees(ey * kRad2Deg),
          NormalizeDegrees(ez * kRad2Deg)};
}

Mat4 Mat4::TRS(Vec3 t, const Quat& r, Vec3 s) {
  Mat4 out;
  float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
  float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
  float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
  float* m = out.m;
  m[0] = (1 - 2 * (yy + zz)) * s.x;
  m[1] = (2 * (xy + wz)) * s.x;
  m[2] = (2 * (xz - wy)) * s.x;
  m[3] = 0;
  m[4] = (2 * (xy - wz)) * s.y;
  m[5] = (1 - 2 * (xx + zz)) * s.y;
  m[6] = (2 * (yz + wx)) * s.y;
  m[7] = 0;
  m[8] = (2 * (xz + wy)) * s.z;
  m[9] = (2 * (yz - wx)) * s.z;
  m[10] = (1 - 2 * (xx + yy)) * s.z;
  m[11] = 0;
  m[12] = t.x;
  m[13] = t.y;
  m[14] = t.z;
  m[15] = 1;
  return out;
}

Mat4 Mat4::Ortho(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o.m[0] = 2 / (r - l);
  o.m[5] = 2 / (t - b);
  o.m[10] = -2 / (f - n);
  o.m[12] = -(r + l) / (r - l);
  o.m[13] = -(t + b) / (t - b);
  o.m[14] = -(f + n) / (f - n);
  return o;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k)
        s += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::AffineInverse() const {
  // Invert the upper 3x3 by cofactors, then the translation.
  const float* a = m;
  float c00 = a[5] * a[10] - a[9] * a[6], c01 = a[9] * a[2] - a[1] * a[10],
        c02 = a[1] * a[6] - a[5] * a[2];
  float det = a[0] * c00 + a[4] * c01 + a[8] * c02;
  Mat4 r;
  // A flattened matrix, such as one with a zero scale, has no inverse; the result then sends every
  // point to the origin.
  if (std::fabs(det) < 1e-20f) {
    r.m[0] = r.m[5] = r.m[10] = 0;
    return r;
  }
  float id = 1.0f / det;
  r.m[0] = c00 * id;
  r.m[1] = c01 * id;
  r.m[2] = c02 * id;
  r.m[4] = (a[8] * a[6] - a[4] * a[10]) * id;
  r.m[5] = (a[0] * a[10] - a[8] * a[2]) * id;
  r.m[6] = (a[4] * a[2] - a[0] * a[6]) * id;
  r.m[8] = (a[4] * a[9] - a[8] * a[5]) * id;
  r.m[9] = (a[8] * a[1] - a[0] * a[9]) * id;
  r.m[10] = (a[0] * a[5] - a[4] * a[1]) * id;
  // Undoing p -> A * p + t gives inverse(A) * p - inverse(A) * t, so the new translation needs the
  // finished 3x3 part.
  Vec3 t = r.MultiplyVector({a[12], a[13], a[14]});
  r.m[12] = -t.x;
  r.m[13] = -t.y;
  r.m[14] = -t.z;
  return r;
}

}  // namespace eng
