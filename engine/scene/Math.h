// Small vector, quaternion and matrix types for the whole engine and the game.
// Conventions: x right, y up, z forward; left-handed like the game's coordinates; angles in degrees at the API.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vt {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Compares exactly, with no tolerance, so values reached by different arithmetic may count as
  // unequal.
  constexpr bool operator==(const Vec3&) const = default;
  // Indices other than 0 and 1 read z; there is no range check.
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    float l = Length();
    // A vector too short to have a dependable direction becomes zero instead of NaN.
    // Quat::LookRotation tests for that zero.
    return l > 1e-8f ? *this / l : Vec3{};
  }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Argument order sets the sign: Cross(Up(), Forward()) is (1, 0, 0), which is Right(), and
  // swapping them gives its negative.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    // Clamping t keeps the result between a and b; Color::Lerp does not do this.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  static Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    Vec3 d = target - cur;
    float l = d.Length();
    // Returning target itself prevents overshoot: from 0 to 10 in steps of 3 the stops are 3, 6,
    // 9, 10. The second test guards the division when maxDelta is negative and the points
    // coincide.
    if (l <= maxDelta || l < 1e-8f) return target;
    return cur + d / l * maxDelta;
  }
};

inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  // t is used as given: going from 0 to 1 with t = 1.5 yields 1.5.
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {}; }
  constexpr bool operator==(const Quat&) const = default;

  // The right-hand rotation acts first: (a * b) * v equals a * (b * v).
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Expands q * v * conjugate(q) into two cross products, valid for unit q. For 90 degrees about y
  // and v = (0, 0, 1), t is (1.414, 0, 0), t * w is (1, 0, 0) and the last cross product is (0, 0,
  // -1), so the sum is (1, 0, 0).
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  // Equals the inverse only at unit length: (0, 0, 0, 2) keeps w = 2 here, while Inverse() gives w
  // = 0.5.
  constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
  Quat Inverse() const {
    float n = x * x + y * y + z * z + w * w;
    return n > 0 ? Quat{-x / n, -y / n, -z / n, w / n} : Quat{};
  }
  Quat Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    // A near-zero quaternion describes no rotation, so identity replaces it and no division by
    // zero occurs.
    return n > 1e-8f ? Quat{x / n, y / n, z / n, w / n} : Quat{};
  }
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    // Half the angle, because rotating a vector applies the quaternion twice: 90 about y gives (0,
    // 0.707, 0, 0.707). A zero axis gives (0, 0, 0, cos h), which leaves vectors unmoved.
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw).
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    // The formulas in EulerAngles() hold for this product only; reordering the factors breaks the
    // round trip.
    return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  // Inverse of Euler(); each angle in [0, 360).
  Vec3 EulerAngles() const;
  static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Quat Slerp(Quat a, Quat b, float t);
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  static float Angle(Quat a, Quat b);
};

// Column-major 4x4 matrix, m[col * 4 + row].
struct Mat4 {
  // Starting as identity matters: View changes a single entry of a new matrix, and Inverse returns
  // an untouched one for singular input.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  // View matrix for a camera at eye looking along its rotation's forward (+z), right-handed clip space.
  static Mat4 View(Vec3 eye, Quat rot);
  Mat4 operator*(const Mat4& o) const;
  // Takes the bottom row as 0, 0, 0, 1: w is neither computed nor divided by, so this does not
  // complete a perspective projection.
  Vec3 MultiplyPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Leaves out m[12] to m[14], so directions turn and scale but do not move.
  Vec3 MultiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }
  Mat4 Inverse() const;
};

namespace math {
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends return 0 rather than dividing by zero. Reversed ends work: InverseLerp(10, 0, 2.5) is
// -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float cur, float target, float maxDelta) {
  // Landing exactly on target stops repeated calls from swinging back and forth around it.
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
// Wraps an angle to [0, 360).
inline float Repeat360(float deg) {
  // fmod keeps the sign of its input: 450 gives 90, while -90 stays -90 until 360 is added, giving
  // 270.
  float r = std::fmod(deg, 360.0f);
  return r < 0 ? r + 360.0f : r;
}
}  // namespace math

}  // namespace vt
