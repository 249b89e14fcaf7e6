/*
 * Stores only the local pose and derives world values on demand: setters check the new value,
 * store it and call markDirty, and the matrix getter rebuilds along the parent chain when next
 * read. World setters first convert their input into the parent's space. The hierarchy is held
 * twice, as a parent pointer and as an entry in the parent's child list or the scene's root list,
 * and both sides must change together. Reparenting reads the world pose, moves the links, rewrites
 * the local pose and then tells the engine.
 */
#include "platform/engine/transform.h"

#include "platform/engine/engine.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace hw {

namespace {
Mat4 trs(const Vec3& p, const Quat& q, const Vec3& s) {
    return glm::scale(glm::translate(Mat4(1), p) * glm::mat4_cast(q), s);
}
}  // namespace

bool Transform::refuse(bool ok, std::string_view what) const {
    if (ok) return false;
    gameObject().engine().log().warning("Ignored a non-finite " + std::string(what) + " of '" +
                                        gameObject().path() + "'");
    return true;
}

void Transform::markDirty() {
    hasChanged = true;
    ++worldVersion_;
    ++changeCount_;
    if (dirty_) {
        // Descendants of a dirty transform are dirty already; still flag them as changed.
        for (Transform* c : children_) {
            // A child whose hasChanged was cleared while it was still dirty is visited again; one
            // that is both dirty and flagged ends the walk on its branch.
            if (!c->dirty_ || !c->hasChanged) c->markDirty();
        }
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        const Mat4 local = trs(localPosition_, localRotation_, localScale_);
        // The recursion cleans the ancestors first, so cleaning never leaves a clean transform
        // below a dirty one. markDirty relies on this when it stops early.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    // Multiplies rotations up the chain instead of reading the matrix, whose axes scale can
    // stretch or skew; normalising at each level keeps rounding errors from building up.
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // Scale along this transform's own axes, as seen from the world.
    const glm::mat3 m(localToWorldMatrix());
    const glm::mat3 r = glm::mat3_cast(rotation());
    // Undoing the rotation leaves the scale on the diagonal, and skew is dropped. Under an
    // unrotated parent of scale (2, 1, 1), a unit-scale child turned 90 degrees about z reports
    // (1, 2, 1).
    const glm::mat3 s = glm::transpose(r) * m;
    return {s[0][0], s[1][1], s[2][2]};
}

void Transform::setLocalPosition(const Vec3& p) {
    if (refuse(math::isFinite(p), "position")) return;
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    const Quat r = glm::normalize(q);
    if (refuse(math::isFinite(r), "rotation")) return;
    localRotation_ = r;
    markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    if (refuse(math::isFinite(s), "scale")) return;
    localScale_ = s;
    markDirty();
}
void Transform::setLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    const Quat r = glm::normalize(q);
    if (refuse(math::isFinite(p) && math::isFinite(r), "pose")) return;
    localPosition_ = p;
    localRotation_ = r;
    markDirty();
}

void Transform::setPosition(const Vec3& p) {
    // w = 1 makes the parent's translation count. With an unrotated parent at (10, 0, 0) of scale
    // 2, world (14, 0, 0) is stored as (2, 0, 0).
    const Vec3 local = parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1)) : p;
    if (refuse(math::isFinite(local), "position")) return;
    localPosition_ = local;
    markDirty();
}

void Transform::setRotation(const Quat& q) {
    const Quat local = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    if (refuse(math::isFinite(local), "rotation")) return;
    localRotation_ = local;
    markDirty();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::transformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1));
}
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1));
}
Vec3 Transform::transformDirection(const Vec3& d) const {
    return rotation() * d;
}
Vec3 Transform::inverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}
Vec3 Transform::transformVector(const Vec3& v) const {
    return Vec3(localToWorldMatrix() * Vec4(v, 0));
}
Vec3 Transform::inverseTransformVector(const Vec3& v) const {
    return Vec3(worldToLocalMatrix() * Vec4(v, 0));
}

void Transform::translate(const Vec3& delta, Space space) {
    // Self turns the delta but does not scale it, so the distance is in world units even under a
    // scaled parent.
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat q = math::euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes, on the left about the
        // world's.
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    const Vec3 worldAxis = space == Space::Self ? transformDirection(axis) : axis;
    setRotation(math::angleAxis(degrees, worldAxis) * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat q = math::angleAxis(degrees, axis);
    const Vec3 p = position();
    // The offset from the pivot is turned and added back: point (1, 0, 0), position (3, 0, 0) and
    // 180 degrees about y give (-1, 0, 0).
    setPosition(point + q * (p - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(math::lookRotation(d, worldUp));
}

void Transform::lookAt(const Transform& target, const Vec3& worldUp) {
    lookAt(target.position(), worldUp);
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) {
        throw std::out_of_range("child index " + std::to_string(index) + " out of range");
    }
    return children_[index];
}

int Transform::siblingIndex() const {
    if (parent_) {
        const auto& list = parent_->children_;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    const auto& roots = gameObject().scene().roots();
    return static_cast<int>(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
}

void Transform::setSiblingIndex(int index) {
    engine().hierarchyChanging(gameObject(), {});
    if (parent_) {
        auto& list = parent_->children_;
        std::erase(list, this);
        // Clamped after the removal, so the index counts the other siblings only: moving A to 1 in
        // A, B, C gives B, A, C, and 5 becomes 2, the end.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else {
        auto& list = gameObject().scene().roots_;
        std::erase(list, &gameObject());
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, &gameObject());
    }
}

void Transform::setAsLastSibling() {
    setSiblingIndex(1 << 30);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

// Takes the first child with a matching name at each step and does not go back: if two children
// are called A and only the second holds B, "A/B" gives nullptr. An empty path returns this
// transform, and "A/" the same as "A".
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// Only links the two sides: setParent detaches from the old list first and marks dirty afterwards.
// An index outside the list, such as -1, appends.
void Transform::attach(Transform* parent, int index) {
    gameObject().engine().structureChanged({});
    parent_ = parent;
    auto& list = parent->children_;
    if (index < 0 || index > static_cast<int>(list.size())) {
        list.push_back(this);
    } else {
        list.insert(list.begin() + index, this);
    }
}

namespace {
// Removes `item` from `list`, searching from the end: objects are mostly taken away newest
// first (teardown destroys the roots from the last), which then costs nothing.
template <class T>
void eraseFromBack(std::vector<T*>& list, const T* item) {
    const auto it = std::find(list.rbegin(), list.rend(), item);
    // A reverse iterator's base lies one past its element, so stepping on once before base() gives
    // the forward iterator to the element itself.
    if (it != list.rend()) list.erase(std::next(it).base());
}
}  // namespace

void Transform::detach() {
    gameObject().engine().structureChanged({});
    if (parent_) {
        eraseFromBack(parent_->children_, this);
        parent_ = nullptr;
    } else {
        eraseFromBack(gameObject().scene().roots_, &gameObject());
    }
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    // isChildOf also holds for the transform itself, so parenting to itself is refused too. A
    // cycle would make the walks up parent_ endless.
    if (parent && parent->isChildOf(*this)) {
        throw std::invalid_argument("cannot make '" + gameObject().name() +
                                    "' a child of its own descendant '" +
                                    parent->gameObject().name() + "'");
    }
    // Read before detach, while the chain still leads through the old parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    SceneObject& self = gameObject();
    self.engine().hierarchyChanging(self, {});
    detach();
    if (parent) {
        attach(parent, -1);
    } else {
        self.scene().roots_.push_back(&self);
    }
    if (keepWorld) {
        if (parent) {
            const Vec3 position = Vec3(parent->worldToLocalMatrix() * Vec4(worldPos, 1));
            const Quat rotation = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
            const Vec3 ps = parent->lossyScale();
            // Divided per axis: world scale 3 under a parent scale of 2 gives 1.5. A zero parent
            // axis gives 0 instead of a division by zero.
            const Vec3 scale = {ps.x != 0 ? worldScale.x / ps.x : 0,
                                ps.y != 0 ? worldScale.y / ps.y : 0,
                                ps.z != 0 ? worldScale.z / ps.z : 0};
            // Under a parent that cannot be inverted (a zero scale) the local pose stays.
            if (!refuse(
                    math::isFinite(position) && math::isFinite(rotation) && math::isFinite(scale),
                    "pose")) {
                localPosition_ = position;
                localRotation_ = rotation;
                localScale_ = scale;
            }
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local pose was left alone, because the cached matrix was built from the
    // old parent.
    markDirty();
    self.engine().parentChanged(self, parent ? &parent->gameObject().scene() : nullptr, {});
}

}  // namespace hw
