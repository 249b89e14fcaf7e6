#pragma once
// MeshCollider: a collider shaped like a mesh (its triangles, or their convex hull).
//
// Without a mesh of its own it takes the mesh of the MeshFilter on its object. A collider
// that belongs to a rigid body always uses the convex hull. The shape is built when the
// mesh is assigned; after editing a mesh's vertices assign it again to rebuild.
// Main thread only.

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace hw::physics {

class MeshCollider final : public Collider {
public:
    ~MeshCollider() override;

    Ref<render::Mesh> sharedMesh() const { return mesh_; }
    void setSharedMesh(Ref<render::Mesh> mesh);
    bool convex() const { return convex_; }
    void setConvex(bool convex);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

private:
    struct TriangleData;
    const render::Mesh* usedMesh() const;

    Ref<render::Mesh> mesh_;
    bool convex_ = false;
    // Unscaled triangle shape shared by every scale of the same mesh version.
    mutable std::shared_ptr<TriangleData> triangles_;
};

}  // namespace hw::physics
