#include "placement/toggle_mesh_classification.h"

#include "platform/ar/ar_mesh_manager.h"
#include "platform/io/reflection.h"

namespace hw::placement {

struct ToggleMeshClassificationFields {
    static io::Registered add() {
        using T = ToggleMeshClassification;
        io::registerComponent<T>("ToggleMeshClassification")
            .field("m_MeshManager", &T::m_MeshManager)
            .field("m_ClassificationEnabled", &T::m_ClassificationEnabled);
        return {};
    }
};

namespace {
const auto registration = ToggleMeshClassificationFields::add();
}  // namespace

}  // namespace hw::placement
