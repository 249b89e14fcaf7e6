#pragma once
// GizmoHistory: the undo and redo history of the transform gizmo's drags.
//
// When a drag starts, saveSelectedState takes a record of every selected object: its world
// position, local scale and local rotation, and a copy of its mesh geometry (vertices,
// normals, bounds). When the drag ends, addToHistory pushes the record as one entry if the
// drag changed any recorded object (compared object by object, by identity), and drops it
// either way, so a record is pushed at most once. An entry keeps the geometry copy of a mesh
// only when the drag changed that mesh, so memory follows what was recorded. At most `capacity`
// entries are kept, the oldest dropped first; undoing past the oldest entry does nothing.
// returnHistory puts the objects of the newest entry back and keeps their state before the undo for
// redo; the next push clears the redo entries. Destroyed objects are skipped.
//
// Owned by gizmoScript (one per gizmo); holds only Refs to the scene objects, so it never
// keeps an object alive. Main thread only, called from the gizmo's per-frame update.

#include "gizmo/mesh_geometry.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace hw {
class SceneObject;
}  // namespace hw
namespace hw::render {
class Mesh;
}  // namespace hw::render

namespace hw::gizmo {

class GizmoHistory {
public:
    // One object as it was: pose, and the geometry of its mesh when it is kept.
    struct ObjectState {
        Ref<SceneObject> object;
        Vec3 position{0};
        Vec3 scale{1};
        Quat rotation{1, 0, 0, 0};
        Ref<render::Mesh> mesh;  // the mesh drawn when the state was taken
        std::uint64_t meshVersion = 0;
        std::optional<MeshGeometry> geometry;
    };
    using Entry = std::vector<ObjectState>;

    // capacity <= 0 keeps no entries.
    explicit GizmoHistory(int capacity);

    // Takes the record of a drag that starts now (replacing any earlier record).
    void saveSelectedState(const std::vector<Ref<SceneObject>>& objects);
    bool hasRecord() const { return record_.has_value(); }
    const Entry* record() const { return record_ ? &*record_ : nullptr; }
    // Whether a recorded object that still exists differs from its record in position,
    // scale or rotation (tolerant equality) or in its mesh.
    bool testIfMoved() const;
    // Pushes the record when testIfMoved; drops the record. Returns whether it pushed.
    bool addToHistory();
    // Puts the recorded objects back as the record holds them and drops the record, leaving
    // the entries alone (a cancelled drag). False when there is no record.
    bool revertRecord();
    // Undoes the newest entry; false (and nothing changes) when there is none.
    bool returnHistory();
    // Redoes the newest undone entry; false when there is none.
    bool redo();

    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }
    std::size_t capacity() const { return capacity_; }
    // Bytes held by the entries and the record (heap included).
    std::size_t memoryBytes() const;

private:
    static ObjectState capture(SceneObject& object, bool withGeometry);
    // The state now of every object of `entry`, with geometry where the entry has it.
    static Entry captureLike(const Entry& entry);
    static void restore(const Entry& entry);

    std::size_t capacity_;
    std::optional<Entry> record_;
    std::deque<Entry> undo_;
    std::vector<Entry> redo_;
};

}  // namespace hw::gizmo
