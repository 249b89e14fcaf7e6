/*
 * Registers the component's mesh manager reference and its eight templates as scene fields, and
 * holds no other logic.
 */
#include "placement/mesh_classification_fracking.h"

#include "placement/register_module.h"
#include "platform/ar/ar_mesh_manager.h"
#include "platform/io/reflection.h"
#include "platform/render/mesh_filter.h"

namespace hw::placement {
namespace {
using M = MeshClassificationFracking;
}  // namespace

// The templates follow the class order given beside k_NumClassifications. A ninth class would need
// a member in the header, an entry here and a larger count.
void registerMeshClassificationFracking(io::Registry& registry) {
    io::registerComponent<M>(registry, "MeshClassificationFracking")
        .field("m_MeshManager", &M::m_MeshManager)
        .field("m_NoneMeshPrefab", &M::m_NoneMeshPrefab)
        .field("m_WallMeshPrefab", &M::m_WallMeshPrefab)
        .field("m_FloorMeshPrefab", &M::m_FloorMeshPrefab)
        .field("m_CeilingMeshPrefab", &M::m_CeilingMeshPrefab)
        .field("m_TableMeshPrefab", &M::m_TableMeshPrefab)
        .field("m_SeatMeshPrefab", &M::m_SeatMeshPrefab)
        .field("m_WindowMeshPrefab", &M::m_WindowMeshPrefab)
        .field("m_DoorMeshPrefab", &M::m_DoorMeshPrefab);
}
}  // namespace hw::placement
