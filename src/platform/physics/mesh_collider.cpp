/*
 * Turns a mesh into a Bullet shape: an empty one when there are no triangles, a convex hull when
 * asked for or when the collider belongs to a body, otherwise the exact triangles. Triangle data
 * is kept unscaled and shared by thin scaled wrappers, so a new scale of the same mesh version
 * does not rebuild the tree.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/physics/internal/bullet_support.h"
#include "platform/render/mesh_filter.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

namespace hw::physics {

// The mesh's triangles in Bullet's form, with the tree Bullet builds over them.
struct MeshCollider::TriangleData {
    const render::Mesh* mesh;
    std::uint64_t version;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    // Points into the two vectors above, so they must not change once it is filled. Members are
    // destroyed in reverse order, so the shape goes before the array it reads.
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;

    explicit TriangleData(const render::Mesh& m) : mesh(&m), version(m.version()) {
        for (const Vec3& v : m.vertices()) vertices.insert(vertices.end(), {v.x, v.y, v.z});
        indices.assign(m.triangles().begin(), m.triangles().end());
        btIndexedMesh part;
        // Three indices make a triangle: 36 indices give 12.
        part.m_numTriangles = static_cast<int>(indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(m.vertexCount());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        part.m_vertexStride = 3 * sizeof(btScalar);
        array.addIndexedMesh(part, PHY_INTEGER);
        shape = std::make_unique<btBvhTriangleMeshShape>(&array, true);
    }
};

namespace {
// A shape that scales a shared triangle shape and keeps its data alive.
class ScaledMeshShape final : public btScaledBvhTriangleMeshShape {
public:
    ScaledMeshShape(std::shared_ptr<void> keep, btBvhTriangleMeshShape* shape,
                    const btVector3& scale)
        : btScaledBvhTriangleMeshShape(shape, scale), keep_(std::move(keep)) {}

private:
    // Shared ownership lets a shape still in use outlive the collider's switch to other triangles.
    std::shared_ptr<void> keep_;
};
}  // namespace

MeshCollider::~MeshCollider() = default;

void MeshCollider::setSharedMesh(Ref<render::Mesh> mesh) {
    mesh_ = std::move(mesh);
    triangles_.reset();
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    shapeChanged();
}

const render::Mesh* MeshCollider::usedMesh() const {
    if (mesh_) return mesh_.get();
    const render::MeshFilter* filter = getComponent<render::MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) const {
    const render::Mesh* mesh = usedMesh();
    if (!mesh || mesh->triangles().empty()) {
        // Nothing to collide with: found by no query, pushes nothing.
        return std::make_unique<btEmptyShape>();
    }
    if (convex_ || attachedRigidbody()) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off recomputing the hull's box for each point; setLocalScaling does
        // it once at the end.
        for (const Vec3& v : mesh->vertices()) hull->addPoint(physics::toBt(v), false);
        hull->optimizeConvexHull();
        hull->setLocalScaling(physics::toBt(scale));
        return hull;
    }
    // The pointer catches a different mesh, including one swapped on the MeshFilter; the version
    // catches a change to the same mesh.
    if (!triangles_ || triangles_->mesh != mesh || triangles_->version != mesh->version()) {
        triangles_ = std::make_shared<TriangleData>(*mesh);
    }
    return std::make_unique<ScaledMeshShape>(triangles_, triangles_->shape.get(),
                                             physics::toBt(scale));
}

}  // namespace hw::physics
