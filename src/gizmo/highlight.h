#pragma once
// highlight: one wire of a selected object's wireframe, drawn over one triangle of the
// object's mesh as the open polyline A -> B -> C by the render::LineRenderer on the same object.
//
// The wire object is a child of the selectable object, tagged "Wire"; gizmoSelectable
// creates it (drawWireframe) and destroys it. When the selectable object's transform
// changes, its late update hands every wire the world positions of the mesh vertices, one
// array shared by all its wires, and calls updateWires(). Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <memory>
#include <vector>

namespace hw::render {
class LineRenderer;
}

namespace hw::gizmo {

class highlight : public Behaviour {
public:
    // Indices of the triangle's three vertices in the parent's mesh.
    int p1 = 0;
    int p2 = 0;
    int p3 = 0;
    // World positions of the parent's mesh vertices (shared by the parent's wires).
    std::shared_ptr<const std::vector<Vec3>> obj;

    // Sets the line to obj[p1], obj[p2], obj[p3]. An index outside obj (a mesh that lost
    // vertices since the wire was made) logs one warning and leaves the line as it is.
    void updateWires();

private:
    // The line renderer on this object, found on first use rather than on every update.
    Ref<render::LineRenderer> line_;
    LogOnce badVertex_;
};

}  // namespace hw::gizmo
