// Small value types for positions, colours and transforms. Angles are in degrees at the API,
// world units are 100 sprite pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x, y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x, y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s, y *= s;
    return *this;
  }
  // Compares exactly, without a tolerance, so values that took different arithmetic routes may
  // differ.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  float SqrLength() const { return x * x + y * y; }
  // A vector too short to have a usable direction gives zero instead of dividing by almost
  // nothing; callers must expect a result whose length is 0, not 1.
  Vec2 Normalized() const {
    float l = Length();
    return l > 1e-12f ? *this / l : Vec2{};
  }
  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands at z = 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x, y += o.y, z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x, y -= o.y, z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s, y *= s, z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the operands sets the sign: x cross y is +z, y cross x is -z.
  static Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static Vec3 One() { return {1, 1, 1}; }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Vec4&) const = default;
};

// Linear colour with alpha, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Tints channel by channel, alpha included; white leaves the other colour unchanged.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y: minimum corner
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMax() const { return x + w; }
  constexpr float yMax() const { return y + h; }
  constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
  // All four edges count as inside, so a point on the border shared by two adjoining rectangles is
  // in both.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
  }
};

// A rectangle of whole pixels, [x0, x1) x [y0, y1): the part of a picture that changed and must
// go up again. Include grows it to cover another box; an empty box covers nothing.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  constexpr bool operator==(const PixelBox&) const = default;
  // Inverted boxes count as empty too, so width and height are meaningful only after this test.
  constexpr bool empty() const { return x1 <= x0 || y1 <= y0; }
  constexpr int width() const { return x1 - x0; }
  constexpr int height() const { return y1 - y0; }
  constexpr void Include(const PixelBox& b) {
    if (b.empty()) return;
    // An empty box must be replaced, not grown: taking the minimum with its 0, 0 corner would
    // stretch {5, 5, 8, 8} to {0, 0, 8, 8}.
    if (empty()) {
      *this = b;
      return;
    }
    x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
  }
};

// t is not clamped here or in the overloads below, so values outside 0..1 extrapolate; pass it
// through Clamp01 where that is unwanted.
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline Color Lerp(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
// Wraps an angle in degrees into (-180, 180].
// Where a ray from the centre of r at angle deg (0 = right, counter-clockwise) leaves it; the
// rim of radial fills.
inline Vec2 RectEdgePoint(const Rect& r, float deg) {
  Vec2 c = r.Center();
  float dx = std::cos(deg * kDeg2Rad), dy = std::sin(deg * kDeg2Rad);
  // Distance along the ray to the vertical sides, and below it to the horizontal ones. A ray
  // almost parallel to a pair of sides gets a huge distance, which avoids a division by zero and
  // loses the min.
  float tx = std::fabs(dx) > 1e-6f ? (r.w / 2) / std::fabs(dx) : 1e30f;
  float ty = std::fabs(dy) > 1e-6f ? (r.h / 2) / std::fabs(dy) : 1e30f;
  // The nearer side is the one the ray leaves through. In a 4 x 2 rectangle at 45 degrees, tx is
  // 2.83 and ty 1.41, so the point lies (1, 1) from the centre.
  float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

// Wraps degrees into (-180, 180]. fmod keeps the sign and leaves less than one full turn, so a
// single correction is enough: 270 becomes -90, and -180 becomes 180.
inline float WrapAngle(float deg) {
  float a = std::fmod(deg, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Euler angles in degrees, applied z first, then x, then y (the usual game-engine order).
  static Quat FromEuler(Vec3 deg);
  // The axis may have any nonzero length, as it is normalized first.
  static Quat AngleAxis(float deg, Vec3 axis);
  Vec3 ToEuler() const;
  Quat operator*(const Quat& o) const;
  Vec3 Rotate(Vec3 v) const;
  // The conjugate, which is the inverse only for a quaternion of unit length.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  // An exact test: (0, 0, 0, -1) is the same rotation but gives false, as does an identity with
  // rounding noise.
  bool IsIdentity() const { return x == 0 && y == 0 && z == 0 && w == 1; }
};

// Column-major 4x4 matrix; only affine transforms are built.
struct Mat4 {
  // Row r of column c is m[c * 4 + r], which puts the translation in 12 to 14. Ortho and
  // AffineInverse write only some elements and rely on this identity default for the others.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Scales first, then rotates, then translates. With 90 degrees about z and scale (2, 1, 1), the
  // first column is (0, 2, 0).
  static Mat4 TRS(Vec3 t, const Quat& r, Vec3 s);
  // Maps left..right and bottom..top to -1..1, and z = -nearZ..-farZ to -1..1. The two bounds of a
  // pair must differ, since each is divided by their difference.
  static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ = -1000,
                    float farZ = 1000);
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;
  // Leaves the translation out, for directions and offsets; MultiplyPoint is for positions.
  Vec3 MultiplyVector(Vec3 v) const;
  Mat4 AffineInverse() const;
  Vec3 Translation() const { return {m[12], m[13], m[14]}; }
};

}  // namespace eng
