/*
 * Registers the mesh manager's component type and its three scene fields with the reflection
 * layer, so that scene data can fill them by name.
 */
#include "platform/ar/ar_mesh_manager.h"

#include "platform/io/reflection.h"
#include "platform/render/mesh_filter.h"

namespace hw::ar {
namespace {
const auto registration = io::registerComponent<ARMeshManager>("ARMeshManager")
                              .field("meshPrefab", &ARMeshManager::meshPrefab)
                              .field("density", &ARMeshManager::density)
                              .field("classification", &ARMeshManager::classification);
}
}  // namespace hw::ar
