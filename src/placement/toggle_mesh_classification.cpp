/*
 * Registers the mesh manager reference and the classification flag so that scenes can carry both;
 * no behaviour is added here.
 */
#include "placement/toggle_mesh_classification.h"

#include "placement/register_module.h"
#include "platform/ar/ar_mesh_manager.h"
#include "platform/io/reflection.h"

namespace hw::placement {

// Befriended by the component, since both registered fields are private.
struct ToggleMeshClassificationFields {
    static void add(io::Registry& registry) {
        using T = ToggleMeshClassification;
        io::registerComponent<T>(registry, "ToggleMeshClassification")
            .field("m_MeshManager", &T::m_MeshManager)
            .field("m_ClassificationEnabled", &T::m_ClassificationEnabled);
    }
};

void registerToggleMeshClassification(io::Registry& registry) {
    ToggleMeshClassificationFields::add(registry);
}

}  // namespace hw::placement
