/*
 * Registers the mesh manager and its scene fields; the code here neither fills the mesh list nor
 * acts on the stored settings.
 */
#include "platform/ar/ar_mesh_manager.h"

#include "platform/ar/register_module.h"
#include "platform/io/reflection.h"
#include "platform/render/mesh_filter.h"

namespace hw::ar {

void registerArMeshManager(io::Registry& registry) {
    io::registerComponent<ARMeshManager>(registry, "ARMeshManager")
        .field("meshPrefab", &ARMeshManager::meshPrefab)
        .field("density", &ARMeshManager::density)
        .field("classification", &ARMeshManager::classification);
}

}  // namespace hw::ar
