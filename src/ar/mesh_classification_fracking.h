#pragma once
// MeshClassificationFracking: splits scanned room meshes by surface class into one mesh per
// class, made from a template per class, where the device classifies meshes. The simulated
// device scans none, so the component has no behaviour; its fields are kept for scenes that
// carry them. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace hw {
class MeshFilter;
}
namespace hw::ar {
class ARMeshManager;
}

namespace hw::placement {

class MeshClassificationFracking : public Behaviour {
public:
    // Surface classes: none, wall, floor, ceiling, table, seat, window, door.
    static constexpr int k_NumClassifications = 8;

    Ref<ar::ARMeshManager> m_MeshManager;
    Ref<MeshFilter> m_NoneMeshPrefab;
    Ref<MeshFilter> m_WallMeshPrefab;
    Ref<MeshFilter> m_FloorMeshPrefab;
    Ref<MeshFilter> m_CeilingMeshPrefab;
    Ref<MeshFilter> m_TableMeshPrefab;
    Ref<MeshFilter> m_SeatMeshPrefab;
    Ref<MeshFilter> m_WindowMeshPrefab;
    Ref<MeshFilter> m_DoorMeshPrefab;
};

}  // namespace hw::placement
