#pragma once
// gizmoSelectable: makes a scene object controllable by the transform gizmo (gizmoScript).
//
// It carries the object's `selected` flag and changes it on a click of the primary button:
// a plain click selects the clicked object alone, Left Control + click toggles one object,
// a click on empty space clears the selection, and no click changes anything while a gizmo
// handle is active (gizmoScript::GS(engine)->selected). A selected object shows a wireframe: one
// "Wire" child with a line renderer and a `highlight` per mesh triangle, which the late
// update keeps on the triangles when the object moves, and one "Wireframe" child that draws
// all of them at once. The wires' line renderers hold each triangle's line (positions,
// colour, width) but stay disabled: the "Wireframe" child draws the same ribbons from one
// mesh in the object's space (gizmo/wireframe_mesh.h), built when the wires are made and
// again only when the object's mesh changes, so a moving object costs its wireframe no
// rebuild and a frame draws it in one call. While highlighted, a physics body
// that used gravity is frozen (gravity off, drags +100) and, with ignoreChildTransform, the
// object lets go of its children so that gizmo changes do not carry them along.
//
// The component owns its wire objects and the wireframe object (as children) and the list of
// children it let go.
// Main thread only: update and late update of the engine's frame.

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <cstdint>
#include <vector>

namespace hw {
class Transform;
}
namespace hw::render {
class Mesh;
}

namespace hw::gizmo {

class highlight;

// The tag of the wire objects.
inline constexpr const char* kWireTag = "Wire";
// The shader of the wire materials.
inline constexpr const char* kWireShader = "Particles/Multiply (Double)";

class gizmoSelectable : public Behaviour {
public:
    bool selected = false;
    bool showHighlight = true;
    float wireframeSize = 0.06f;
    Color highlightColor{1, 235.0f / 255, 4.0f / 255, 1};
    bool highlighted = false;
    bool ignoreChildTransform = false;

    void start() override;
    void update() override;
    void lateUpdate() override;

    // The children let go while highlighted (with ignoreChildTransform).
    const std::vector<Ref<Transform>>& releasedChildren() const { return child_; }

private:
    void clickSelection();
    void drawWireframe();
    // Builds the wireframe mesh again when the object's mesh is another one or has changed.
    void refreshWireframe(const Ref<render::Mesh>& mesh);
    void destroyWires();
    void restoreChildren();
    void freezeBody();
    void releaseBody();

    // The body used gravity when it was frozen; cleared when it is released.
    bool gravity_ = false;
    std::vector<Ref<Transform>> child_;
    // The wires drawn by drawWireframe(), in the order of their triangles.
    std::vector<Ref<highlight>> wires_;
    // The child that draws the wires, and the mesh (and its version) it was built from.
    Ref<SceneObject> wireframe_;
    Ref<render::Mesh> wireframeSource_;
    std::uint64_t wireframeVersion_ = 0;
    LogOnce otherTag_;
};

}  // namespace hw::gizmo
