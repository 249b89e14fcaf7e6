#pragma once
// Transform: the pose of a scene object in its parent's space, and the hierarchy.
//
// Invalidation rule: the world matrix is cached. Any change of a local pose or of the parent
// marks this transform and its whole subtree dirty (a dirty transform's descendants are
// always dirty, so marking stops at a transform that is already dirty) and sets hasChanged
// on each of them. World values are recomputed lazily from the parent chain.
//
// Poses stay finite: a setter whose result holds a NaN or an infinity (arithmetic on huge
// but finite input overflows, a parent of zero scale cannot be inverted) changes nothing and
// logs a warning naming the object, so one bad input never leaves an object without a pose.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <string_view>
#include <vector>

namespace hw {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;

    // --- hierarchy ---
    Transform* parent() const { return parent_; }
    // Moves this transform under `parent` (nullptr: to the root of its scene, or of the
    // parent's scene when moved under one). keepWorld keeps the world pose.
    void setParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    Transform& root();
    bool isChildOf(const Transform& other) const;  // true for itself too
    // Child by relative path "TopBar/Close"; nullptr when not found.
    Transform* find(std::string_view path) const;

    // --- local pose ---
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(math::euler(degrees)); }
    void setLocalPositionAndRotation(const Vec3& p, const Quat& q);

    // --- world pose ---
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& degrees) { setRotation(math::euler(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;  // rotation only
    Vec3 inverseTransformDirection(const Vec3& d) const;
    Vec3 transformVector(const Vec3& v) const;  // rotation and scale
    Vec3 inverseTransformVector(const Vec3& v) const;

    // --- operations ---
    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
    void lookAt(const Transform& target, const Vec3& worldUp = Vec3(0, 1, 0));

    // Set by any change of the world pose; cleared only by user code.
    bool hasChanged = false;
    // Increases each time the world pose may have changed (physics sync uses it).
    std::uint64_t worldVersion() const { return worldVersion_; }
    // Increases each time any transform's world pose may have changed (main thread), so a
    // consumer can tell in one load that nothing moved since it last looked.
    static std::uint64_t changeCount() { return changeCount_; }

private:
    friend class SceneObject;
    friend class Engine;
    void markDirty();
    // True, with a warning, when `ok` is false: the new `what` is not finite.
    bool refuse(bool ok, std::string_view what) const;
    void attach(Transform* parent, int index);
    void detach();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    mutable bool dirty_ = true;
    std::uint64_t worldVersion_ = 1;
    static inline std::uint64_t changeCount_ = 0;
};

}  // namespace hw
