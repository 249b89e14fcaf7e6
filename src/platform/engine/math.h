#pragma once
// Math types and the engine's conventions, on GLM.
//
// World space: x right, y up, z forward (left-handed view: a camera looks along +z).
// Euler angles are degrees and apply z about Z, then x about X, then y about Y.
// Screen points are pixels with the origin at the bottom left and y up.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace hw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Vec2i = glm::ivec2;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Vec4 toVec4() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

// An infinite plane: points p with dot(normal, p) + distance == 0.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Plane() = default;
    Plane(const Vec3& inNormal, const Vec3& inPoint);
    // Distance along the ray to the plane; false when the ray is parallel to the plane or
    // the plane lies behind the ray's origin.
    bool raycast(const Ray& ray, float& enter) const;
};

namespace math {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;
// The smallest positive float (denormal), as the engine's float epsilon.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

// Rotation from Euler angles in degrees: z about Z, then x about X, then y about Y.
Quat euler(float x, float y, float z);
Quat euler(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of euler().
Vec3 eulerAngles(const Quat& q);
// Rotation by angle degrees about axis.
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation taking +z onto forward and +y towards up. A zero forward gives identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
inline Quat identity() {
    return Quat(1, 0, 0, 0);
}

// Tolerant equality: vectors when the squared distance is below 1e-10, rotations when their
// dot product exceeds 0.999999 (q and -q are the same rotation).
bool approxEqual(const Vec3& a, const Vec3& b);
bool approxEqual(const Vec2& a, const Vec2& b);
bool approxEqual(const Quat& a, const Quat& b);

// True when every component is finite (no NaN, no infinity). Inline: every pose a transform
// is given passes through it.
inline bool isFinite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool isFinite(const Quat& q) {
    return std::isfinite(q.w) && isFinite(Vec3(q.x, q.y, q.z));
}

// Unit vector in the direction of v, or the zero vector when |v| <= 1e-5.
Vec3 normalize(const Vec3& v);
Vec2 normalize(const Vec2& v);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float clamp(float v, float lo, float hi);
float clamp01(float v);
float lerp(float a, float b, float t);  // t clamped to [0, 1]
float inverseLerp(float a, float b, float v);
// Angle in degrees between two rotations.
float angle(const Quat& a, const Quat& b);
// Angle in degrees between two directions.
float angle(const Vec3& a, const Vec3& b);
float deltaAngle(float current, float target);
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal);

std::string toString(const Vec3& v);
std::string toString(const Vec2& v);

}  // namespace math
}  // namespace hw
