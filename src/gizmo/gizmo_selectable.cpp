/*
 * Each update first applies a click to the selected flag, then brings the wires, the released
 * children and the physics body into line with it. The highlighted flag records that drawing was
 * done, so the wires are built on the change and not on every frame. The late update moves the
 * wires of a highlighted object, and recomputes their positions only when its transform reports a
 * change. The tear-down path runs on every frame without a highlight, so its steps return or loop
 * over nothing once there is nothing left to undo.
 */
#include "gizmo/gizmo_selectable.h"

#include "gizmo/gizmo_script.h"
#include "gizmo/gizmo_shaders.h"
#include "gizmo/highlight.h"
#include "gizmo/pointer_ray.h"
#include "gizmo/register_module.h"
#include "gizmo/wireframe_mesh.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

#include <memory>

namespace hw::gizmo {

namespace {

// What freezing adds to a body's drag and angular drag.
constexpr float kFrozenDrag = 100;

// World positions of a mesh's vertices through a transform.
std::shared_ptr<const std::vector<Vec3>> worldVertices(const render::Mesh& mesh,
                                                       const Transform& t) {
    const Mat4& m = t.localToWorldMatrix();
    auto out = std::make_shared<std::vector<Vec3>>();
    out->reserve(mesh.vertexCount());
    // The fourth component of 1 makes the matrix's translation count: under a pure move by (5, 0,
    // 0) the vertex (1, 0, 0) becomes (6, 0, 0).
    for (const Vec3& v : mesh.vertices()) out->push_back(Vec3(m * Vec4(v, 1)));
    return out;
}

}  // namespace

void registerGizmoSelectable(io::Registry& registry) {
    io::registerComponent<gizmoSelectable>(registry, "gizmoSelectable")
        .field("selected", &gizmoSelectable::selected)
        .field("showHighlight", &gizmoSelectable::showHighlight)
        .field("wireframeSize", &gizmoSelectable::wireframeSize)
        .field("highlightColor", &gizmoSelectable::highlightColor)
        .field("highlighted", &gizmoSelectable::highlighted)
        .field("ignoreChildTransform", &gizmoSelectable::ignoreChildTransform);
}

void gizmoSelectable::start() {
    const gizmoScript* gs = gizmoScript::GS(engine()).get();
    if (!gs) return;
    if (gameObject().compareTag("Untagged")) gameObject().setTag(gs->tagToFind);
    // An untagged object has just taken the gizmo's tag, so this catches objects that carry a
    // different one. first() is tested last, so it is used up only by a real mismatch.
    if (!gameObject().compareTag(gs->tagToFind) && otherTag_.first()) {
        engine().log().warning("gizmoSelectable on '" + gameObject().path() + "': its tag '" +
                               gameObject().tag() + "' is not the gizmo's tagToFind '" +
                               gs->tagToFind + "', so the gizmo does not control it");
    }
}

void gizmoSelectable::update() {
    // Runs before the flag is read, so a click shows its effect in the same frame.
    if (engine().input().getMouseButtonDown(0)) clickSelection();
    if (showHighlight && selected) {
        if (!highlighted) {
            // Leftovers go first: drawWireframe() empties child_, so children still released at
            // that point would otherwise be forgotten instead of taken back.
            destroyWires();
            restoreChildren();
            drawWireframe();
        }
        freezeBody();
    } else {
        destroyWires();
        restoreChildren();
        highlighted = false;
        releaseBody();
    }
}

// Every selectable object casts its own ray and sets only its own flag. A plain click on B
// therefore selects B in B's call and deselects A in A's call, with no shared list of selected
// objects.
void gizmoSelectable::clickSelection() {
    const gizmoScript* gs = gizmoScript::GS(engine()).get();
    if (gs && gs->selected) return;  // a handle is active: the click drags it
    const Camera* camera = Camera::main();
    if (!camera) return;
    const bool control = engine().input().getKey(KeyCode::LeftControl);
    const std::optional<physics::RaycastHit> hit =
        pointerRaycast(engine(), *camera, kDefaultRaycastLayers);
    if (hit) {
        const bool onThis = hit->gameObject() == &gameObject();
        if (!control) {
            selected = onThis;
        } else if (onThis) {
            // With A selected, Control and a click on B flips B to true, while A's call matches
            // neither branch and keeps A selected.
            selected = !selected;
        }
    } else if (!control) {
        selected = false;
    }
}

void gizmoSelectable::drawWireframe() {
    Transform& self = transform();
    // The children are let go before any wire is made, since the wires become children too and
    // would be released with them.
    if (ignoreChildTransform) {
        child_.clear();
        // Walks a copy, because setParent() takes entries out of the list being read.
        for (Transform* c : std::vector<Transform*>(self.children())) {
            if (c->gameObject().isDestroying()) continue;
            child_.emplace_back(c);
            c->setParent(nullptr, true);
        }
    }
    const render::MeshFilter* filter = getComponent<render::MeshFilter>();
    const render::Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
    if (mesh && mesh->triangles().size() >= 3) {
        const auto world = worldVertices(*mesh, self);
        const std::vector<std::int32_t>& tris = mesh->triangles();
        // The division drops an incomplete triangle at the end: 8 indices give 2 wires, from
        // indices 0 to 5.
        for (std::size_t t = 0; t < tris.size() / 3; ++t) {
            SceneObject& wire = engine().createObject(kWireTag, &self);
            wire.setTag(kWireTag);
            auto& line = wire.addComponent<render::LineRenderer>();
            line.setMaterial(render::Material::withShader(kWireShader));
            line.startColor = line.endColor = highlightColor;
            line.startWidth = line.endWidth = wireframeSize;
            line.setEnabled(false);  // drawn by the wireframe object
            auto& h = wire.addComponent<highlight>();
            h.p1 = tris[3 * t];
            h.p2 = tris[3 * t + 1];
            h.p3 = tris[3 * t + 2];
            // All wires point at the same array, so its size depends on the vertex count and not
            // on the number of triangles.
            h.obj = world;
            // Needs the line renderer, the three indices and obj in place, as it returns without
            // drawing when the renderer or obj is missing.
            h.updateWires();
            wires_.emplace_back(&h);
        }
        SceneObject& frame = engine().createObject("Wireframe", &self);
        frame.addComponent<render::MeshFilter>();
        frame.addComponent<render::MeshRenderer>().setMaterial(
            render::Material::withShader(kWireframeShader));
        // Has to be set before refreshWireframe(), which returns at once while there is no
        // wireframe object.
        wireframe_ = Ref<SceneObject>(&frame);
        refreshWireframe(filter->sharedMesh());
    }
    // Set even when there was no mesh to draw, so update() does not try again on every frame.
    highlighted = true;
}

void gizmoSelectable::refreshWireframe(const Ref<render::Mesh>& mesh) {
    if (!wireframe_ || !mesh) return;
    // Both parts are needed: a different mesh can carry the same version number, and the same mesh
    // can be edited in place.
    if (wireframeSource_ == mesh && wireframeVersion_ == mesh->version()) return;
    buildWireframeMesh(*mesh, wireframeSize, highlightColor,
                       wireframe_->getComponent<render::MeshFilter>()->mesh());
    wireframeSource_ = mesh;
    wireframeVersion_ = mesh->version();
}

void gizmoSelectable::lateUpdate() {
    Transform& self = transform();
    if (!highlighted) return;
    const render::MeshFilter* filter = getComponent<render::MeshFilter>();
    const render::Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
    // Stands before the hasChanged test because a mesh can change while its object stays still.
    if (filter) refreshWireframe(filter->sharedMesh());
    if (!self.hasChanged) return;
    // An undo that let go of the children and took them back left the wireframe where the
    // object was; it belongs on the object.
    if (wireframe_) {
        wireframe_->transform().setLocalPosition(Vec3(0));
        wireframe_->transform().setLocalRotation(math::identity());
        wireframe_->transform().setLocalScale(Vec3(1));
    }
    if (mesh) {
        // The wires this object drew, by the list kept when they were made: looking up each
        // child's tag and highlight component cost a turning object of 2,000 triangles about
        // a millisecond a frame. A wire that was destroyed, retagged or moved to another
        // parent since is left alone, as a walk over the children would.
        const auto world = worldVertices(*mesh, self);
        for (const Ref<highlight>& h : wires_) {
            if (!h) continue;
            const SceneObject& wire = h->gameObject();
            if (wire.parentObject() != &gameObject() || !wire.compareTag(kWireTag)) continue;
            h->obj = world;
            h->updateWires();
        }
    }
    // Cleared only after the wires have been moved; until the transform changes again, later calls
    // stop at the test above.
    self.hasChanged = false;
}

void gizmoSelectable::destroyWires() {
    // Goes by tag and parent rather than by wires_, so it also removes tagged children that the
    // list does not hold. Objects already being destroyed are skipped, which keeps repeated calls
    // harmless.
    for (Transform* c : transform().children()) {
        SceneObject& o = c->gameObject();
        if (o.compareTag(kWireTag) && !o.isDestroying()) engine().destroy(o);
    }
    if (wireframe_ && !wireframe_->isDestroying()) engine().destroy(*wireframe_);
    wires_.clear();
    wireframe_ = nullptr;
    // Forgetting the source makes the next refreshWireframe() fill the new, empty wireframe object
    // even if the mesh and its version are the same as before.
    wireframeSource_ = nullptr;
}

void gizmoSelectable::restoreChildren() {
    if (!ignoreChildTransform || child_.empty()) return;
    for (const Ref<Transform>& c : child_) {
        // A child destroyed while it was released leaves an empty reference, which is skipped.
        if (c) c->setParent(&transform(), true);
    }
    child_.clear();
}

void gizmoSelectable::freezeBody() {
    physics::Rigidbody* body = getComponent<physics::Rigidbody>();
    // Gravity being off also marks a body as already frozen, so the call in the next selected
    // frame returns here instead of adding the drag again. A body that does not use gravity is
    // left alone.
    if (!body || !body->useGravity()) return;
    gravity_ = true;
    body->setUseGravity(false);
    body->setAngularDrag(body->angularDrag() + kFrozenDrag);
    body->setDrag(body->drag() + kFrozenDrag);
}

void gizmoSelectable::releaseBody() {
    physics::Rigidbody* body = getComponent<physics::Rigidbody>();
    if (!body || !gravity_) return;
    if (!body->useGravity()) {
        body->setUseGravity(true);
        // Subtracts the added amount instead of restoring a saved value, so a change made
        // meanwhile survives: a drag of 0.5 is frozen to 100.5, and if it is then set to 102 it is
        // released to 2.
        body->setAngularDrag(body->angularDrag() - kFrozenDrag);
        body->setDrag(body->drag() - kFrozenDrag);
    }
    gravity_ = false;
}

}  // namespace hw::gizmo
