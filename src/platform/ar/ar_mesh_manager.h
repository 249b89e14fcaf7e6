#pragma once
// ARMeshManager: meshes of the room, for devices that scan them.
//
// The simulated device scans no meshes: meshes() stays empty and classification (surface
// classes per face) is only a stored setting. Main thread.

#include "platform/engine/component.h"

#include <vector>

namespace hw::render {
class MeshFilter;
}  // namespace hw::render

namespace hw::ar {

class ARMeshManager final : public Behaviour {
public:
    Ref<render::MeshFilter> meshPrefab;  // template of a mesh's object (scene field)
    float density = 0.5f;                // scene field, 0..1
    bool classification = false;         // scene field

    // The scanned meshes' filters.
    const std::vector<Ref<render::MeshFilter>>& meshes() const { return meshes_; }

private:
    std::vector<Ref<render::MeshFilter>> meshes_;
};

}  // namespace hw::ar
