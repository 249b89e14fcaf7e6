/*
 * Implements the plane, rotation, vector and scalar helpers on top of GLM. Callers pass and
 * receive angles in degrees, and the conversion to radians happens around the trigonometric calls.
 * The local normalize returns zero for very short vectors, and the rotation builders test for that
 * zero and fall back to identity.
 */
#include "platform/engine/math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hw {

// distance is computed from the already normalized member, which relies on normal being declared
// before distance. Normal (0, 2, 0) through point (0, 3, 0) gives normal (0, 1, 0) and distance
// -3.
Plane::Plane(const Vec3& inNormal, const Vec3& inPoint)
    : normal(math::normalize(inNormal)), distance(-glm::dot(normal, inPoint)) {}

bool Plane::raycast(const Ray& ray, float& enter) const {
    const float vdot = glm::dot(ray.direction, normal);
    // Putting origin + t * direction into the plane equation gives t = ndot / vdot. From (0, 5, 0)
    // looking down at the plane y = 3: ndot is -2, vdot is -1 and enter is 2.
    const float ndot = -glm::dot(ray.origin, normal) - distance;
    if (std::abs(vdot) < 1e-6f) {
        enter = 0;
        return false;
    }
    enter = ndot / vdot;
    return enter > 0;
}

namespace math {

Quat angleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = normalize(axis);
    if (n == Vec3(0)) return identity();
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat euler(float x, float y, float z) {
    // Applied to a vector: first z about Z, then x about X, then y about Y.
    return angleAxis(y, {0, 1, 0}) * angleAxis(x, {1, 0, 0}) * angleAxis(z, {0, 0, 1});
}

Quat euler(const Vec3& d) {
    return euler(d.x, d.y, d.z);
}

static float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // fmod keeps the sign, so -90 became 270 above. A tiny negative rounding error would land just
    // under 360, and this snaps it to 0.
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}

Vec3 eulerAngles(const Quat& qIn) {
    // Rotation matrix R = Ry * Rx * Rz; solve for x, y, z.
    const Quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    // Row 1, column 2 of R is -sin(x).
    const float m12 = m[2][1];
    // Rounding can push the element slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = ±90 degrees the arguments of both atan2 calls shrink towards zero and y and z can't
    // be told apart. The threshold is reached at about 89.74 degrees.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);  // m02, m22
        z = std::atan2(m[0][1], m[1][1]);  // m10, m11
    } else {
        // Gimbal lock: z folds into y.
        z = 0;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = normalize(forward);
    if (f == Vec3(0)) return identity();
    Vec3 r = glm::cross(up, f);
    // A zero cross product can't be normalized. A zero up vector lands here too. The replacement
    // axis is chosen to be well away from forward.
    if (glm::dot(r, r) < 1e-12f) {
        // up parallel to forward: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: images of +x, +y, +z
    return glm::normalize(glm::quat_cast(m));
}

bool approxEqual(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}
bool approxEqual(const Vec2& a, const Vec2& b) {
    const Vec2 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}
bool approxEqual(const Quat& a, const Quat& b) {
    return std::abs(glm::dot(a, b)) > 0.999999f;
}

Vec3 normalize(const Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0);
}
Vec2 normalize(const Vec2& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec2(0);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = glm::length(d);
    // The zero test protects the division below when maxDelta is negative and the points coincide.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float clamp01(float v) {
    return clamp(v, 0, 1);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
float inverseLerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}

float angle(const Quat& a, const Quat& b) {
    // The dot product is the cosine of half the angle, hence the doubling below. abs treats q and
    // -q as equal, and min keeps acos in its domain. Angles under about 0.16 degrees are reported
    // as 0.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

float angle(const Vec3& a, const Vec3& b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float deltaAngle(float current, float target) {
    // Takes the shorter way round, with a result in (-180, 180]: from 350 to 10, fmod gives -340,
    // which becomes 20.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& normal) {
    const float sq = glm::dot(normal, normal);
    // kEpsilon is the smallest positive float, so this catches only a squared length of exactly
    // zero. Dividing by sq below means the normal needn't be unit length.
    if (sq < kEpsilon) return v;
    return v - normal * glm::dot(v, normal) / sq;
}

std::string toString(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}
std::string toString(const Vec2& v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
    return buf;
}

}  // namespace math
}  // namespace hw
