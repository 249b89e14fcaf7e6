#pragma once
// MeshClassificationFracking: splits scanned room meshes by surface class into one mesh per
// class, made from a template per class, where the device classifies meshes. The simulated
// device scans none, so the component has no behaviour; its fields are kept for scenes that
// carry them. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace hw::render {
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
    Ref<render::MeshFilter> m_NoneMeshPrefab;
    Ref<render::MeshFilter> m_WallMeshPrefab;
    Ref<render::MeshFilter> m_FloorMeshPrefab;
    Ref<render::MeshFilter> m_CeilingMeshPrefab;
    Ref<render::MeshFilter> m_TableMeshPrefab;
    Ref<render::MeshFilter> m_SeatMeshPrefab;
    Ref<render::MeshFilter> m_WindowMeshPrefab;
    Ref<render::MeshFilter> m_DoorMeshPrefab;
};

}  // namespace hw::placement
