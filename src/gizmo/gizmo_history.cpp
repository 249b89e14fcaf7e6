/*
 * Moves drag states between three places: record_ for the drag under way, undo_ for finished drags
 * and redo_ for undone ones. saveSelectedState fills the record, and addToHistory or revertRecord
 * ends it. Undo and redo mirror each other: they pop an entry, capture the same objects as they
 * are now onto the other stack, then restore the entry. The capture has to come first, because the
 * restore overwrites the state it reads.
 */
#include "gizmo/gizmo_history.h"

#include "gizmo/gizmo_selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/render/mesh_filter.h"

#include <algorithm>

namespace hw::gizmo {

namespace {

// A mesh has changed when the filter now shows another one or none, or when the same mesh has a
// new version: recorded at 4 and now at 5 is a change. No mesh then and none now is no change.
bool meshChanged(const GizmoHistory::ObjectState& s) {
    const render::MeshFilter* filter = s.object->getComponent<render::MeshFilter>();
    const Ref<render::Mesh> now = filter ? filter->sharedMesh() : Ref<render::Mesh>();
    if (now != s.mesh) return true;
    return now && now->version() != s.meshVersion;
}

bool stateChanged(const GizmoHistory::ObjectState& s) {
    const Transform& t = s.object->transform();
    return !math::approxEqual(t.position(), s.position) ||
           !math::approxEqual(t.localScale(), s.scale) ||
           !math::approxEqual(t.localRotation(), s.rotation) || meshChanged(s);
}

}  // namespace

// A negative capacity would turn into a huge unsigned count, so it becomes 0, at which
// addToHistory drops each record.
GizmoHistory::GizmoHistory(int capacity) : capacity_(capacity > 0 ? capacity : 0) {}

GizmoHistory::ObjectState GizmoHistory::capture(SceneObject& object, bool withGeometry) {
    ObjectState s;
    s.object = Ref<SceneObject>(&object);
    const Transform& t = object.transform();
    s.position = t.position();
    s.scale = t.localScale();
    s.rotation = t.localRotation();
    if (render::MeshFilter* filter = object.getComponent<render::MeshFilter>()) {
        s.mesh = filter->sharedMesh();
        if (s.mesh) {
            s.meshVersion = s.mesh->version();
            if (withGeometry) s.geometry = MeshGeometry::of(*s.mesh);
        }
    }
    return s;
}

void GizmoHistory::saveSelectedState(const std::vector<Ref<SceneObject>>& objects) {
    Entry record;
    record.reserve(objects.size());
    for (const Ref<SceneObject>& o : objects) {
        // Geometry is copied for each object with a mesh, because nobody knows yet which meshes
        // the drag will change; addToHistory discards the needless copies.
        if (o) record.push_back(capture(*o, true));
    }
    record_ = std::move(record);
}

bool GizmoHistory::testIfMoved() const {
    if (!record_) return false;
    return std::any_of(record_->begin(), record_->end(),
                       [](const ObjectState& s) { return s.object && stateChanged(s); });
}

bool GizmoHistory::addToHistory() {
    const bool moved = testIfMoved();
    if (!record_) return false;
    Entry entry = std::move(*record_);
    // Moving the entry out leaves the optional engaged, so without this reset hasRecord would stay
    // true.
    record_.reset();
    if (!moved || capacity_ == 0) return false;
    // A mesh the drag left as it was needs no copy: undoing the later entries first brings
    // it back to the state this entry began with.
    for (ObjectState& s : entry) {
        if (!s.object || !meshChanged(s)) s.geometry.reset();
    }
    undo_.push_back(std::move(entry));
    while (undo_.size() > capacity_) undo_.pop_front();
    // The undone entries led on from a state that this drag has now replaced.
    redo_.clear();
    return true;
}

bool GizmoHistory::revertRecord() {
    if (!record_) return false;
    const Entry entry = std::move(*record_);
    record_.reset();
    restore(entry);
    return true;
}

GizmoHistory::Entry GizmoHistory::captureLike(const Entry& entry) {
    Entry now;
    now.reserve(entry.size());
    for (const ObjectState& s : entry) {
        // Geometry is copied only where the entry is about to overwrite it, so undoing a plain
        // move copies no vertices.
        if (s.object) now.push_back(capture(*s.object, s.geometry.has_value()));
    }
    return now;
}

void GizmoHistory::restore(const Entry& entry) {
    for (const ObjectState& s : entry) {
        if (!s.object) continue;
        SceneObject& obj = *s.object;
        Transform& t = obj.transform();
        // Children of an object that ignores its children's transforms stay where they are
        // while the object jumps back.
        const gizmoSelectable* sel = obj.getComponent<gizmoSelectable>();
        // The loops need a list of their own, since detaching changes the object's children. In
        // the ordinary case it stays empty and the loop that attaches them again does nothing.
        std::vector<Transform*> children;
        if (sel && sel->ignoreChildTransform) {
            children = t.children();
            for (Transform* c : children) c->setParent(nullptr, true);
        }
        t.setPosition(s.position);
        t.setLocalScale(s.scale);
        t.setLocalRotation(s.rotation);
        for (Transform* c : children) c->setParent(&t, true);
        if (!s.geometry) continue;
        if (render::MeshFilter* filter = obj.getComponent<render::MeshFilter>()) {
            s.geometry->applyTo(filter->mesh());
        }
    }
}

bool GizmoHistory::returnHistory() {
    if (undo_.empty()) return false;
    Entry entry = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back(captureLike(entry));
    restore(entry);
    return true;
}

bool GizmoHistory::redo() {
    if (redo_.empty()) return false;
    Entry entry = std::move(redo_.back());
    redo_.pop_back();
    // No capacity check is needed: addToHistory clears redo_, and undo and redo just pass one
    // entry across, so both stacks together hold at most capacity_ entries.
    undo_.push_back(captureLike(entry));
    restore(entry);
    return true;
}

std::size_t GizmoHistory::memoryBytes() const {
    auto bytes = [](const Entry& e) {
        // Counts capacity rather than size, to include memory that is reserved but unused.
        std::size_t n = sizeof(Entry) + e.capacity() * sizeof(ObjectState);
        for (const ObjectState& s : e) n += s.geometry ? s.geometry->heapBytes() : 0;
        return n;
    };
    std::size_t total = sizeof(*this);
    if (record_) total += bytes(*record_);
    for (const Entry& e : undo_) total += bytes(e);
    for (const Entry& e : redo_) total += bytes(e);
    return total;
}

}  // namespace hw::gizmo
