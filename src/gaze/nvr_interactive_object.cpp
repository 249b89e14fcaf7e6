/*
 * Drives an outline child and a dwell click from pointer events. The handlers set outlineStatus to
 * 1 or 2, and an enter also builds the child; update() then moves outlineLerp, applyOutline()
 * turns it into a shader width, and the status returns to 0 once the faded child is destroyed.
 * start() must run before the first enter, because the child takes the outline material loaded
 * there.
 */
#include "gaze/nvr_interactive_object.h"

#include "gaze/register_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/io/asset_store.h"
#include "platform/io/reflection.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/scene_operation.h"

namespace hw::gaze {

namespace {
using O = NvrInteractiveObject;
}  // namespace

void registerNvrInteractiveObject(io::Registry& registry) {
    io::registerComponent<O>(registry, "NvrInteractiveObject")
        .base<GazeReactive>()
        .field("interactionEnabled", &O::interactionEnabled)
        .field("useOutline", &O::useOutline)
        .field("outlineWidth", &O::outlineWidth)
        .field("outlineGrowSpeed", &O::outlineGrowSpeed)
        .field("outlineDepthOffset", &O::outlineDepthOffset)
        .field("outlineColor", &O::outlineColor)
        .field("outlineObject", &O::outlineObject)
        .field("outlineRenderer", &O::outlineRenderer)
        .field("outlineMaterial", &O::outlineMaterial)
        .field("outlineStatus", &O::outlineStatus)
        .field("outlineLerp", &O::outlineLerp)
        .field("currentOutlineWidth", &O::currentOutlineWidth);
    ui::registerOperation<O>(registry, "NvrInteractiveObject", "InteractionEnabled",
                             &O::InteractionEnabled);
    // The outline material of every interactive object, a resource of this module.
    io::registerBuiltinAsset<render::Material>(
        registry, NvrInteractiveObject::kOutlineResource,
        [] { return render::Material::withShader("hoverweb/Outline Only"); });
    ui::registerOperation<O>(registry, "NvrInteractiveObject", "SpawnOutlineChild",
                             &O::SpawnOutlineChild);
}

void NvrInteractiveObject::start() {
    outlineMaterial = io::AssetStore::of(engine()).load<render::Material>(kOutlineResource);
    wireTrigger();
    checkSettings("NvrInteractiveObject");
}

void NvrInteractiveObject::OnPointerEnter() {
    if (useOutline) {
        outlineStatus = 1;
        SpawnOutlineChild();
    }
    isGazedAt = true;
}

void NvrInteractiveObject::OnPointerExit() {
    if (useOutline) outlineStatus = 2;
    isGazedAt = false;
}

void NvrInteractiveObject::InteractionEnabled(bool status) {
    // When nothing is faded in, update() finds outlineLerp at 0 or below and just puts the status
    // back to 0.
    if (useOutline) outlineStatus = 2;
    interactionEnabled = status;
}

void NvrInteractiveObject::SpawnOutlineChild() {
    // The previous child goes first, so repeated enters leave one outline at a time; outlineObject
    // and outlineRenderer then point at the new one.
    if (SceneObject* old = outlineObject.get()) engine().destroy(*old);
    SceneObject& child = engine().createObject(gameObject().name() + "_Outline", &transform());
    child.setLayer(gameObject().layer());
    outlineObject = &child;
    outlineLerp = 0;
    outlineRenderer = &child.addComponent<render::MeshRenderer>();
    render::MeshFilter& filter = child.addComponent<render::MeshFilter>();
    const render::MeshFilter* own = getComponent<render::MeshFilter>();
    if (!own) return;  // nothing to outline: the child stays without mesh and material
    filter.setSharedMesh(own->sharedMesh());
    outlineRenderer->setSharedMaterial(outlineMaterial);
    if (render::Material* m = outlineRenderer->material().get()) {
        // Width starts at 0 to match outlineLerp. Depth offset and colour are written only here,
        // so a change to those settings shows from the next spawn.
        m->setFloat("_Outline", 0);
        m->setFloat("_zDepthOffset", outlineDepthOffset);
        m->setColor("_OutlineColor", outlineColor);
    }
}

void NvrInteractiveObject::applyOutline() {
    // outlineLerp may step past either end, and the clamp keeps the width within 0 and
    // outlineWidth. At speed 3 and 0.1 s frames it runs 0.3, 0.6, 0.9, 1.2, and the last still
    // gives the full 0.005.
    currentOutlineWidth = outlineWidth * math::clamp(outlineLerp, 0, 1);
    if (render::MeshRenderer* r = outlineRenderer.get()) {
        if (render::Material* m = r->material().get()) m->setFloat("_Outline", currentOutlineWidth);
    }
}

void NvrInteractiveObject::update() {
    const float dt = engine().time().deltaTime;
    if (useOutline) {
        if (outlineStatus == 2) {
            // The frame that brings the fade to 0 or below still draws it at width 0; the child is
            // destroyed on the following update.
            if (outlineLerp > 0) {
                outlineLerp -= dt * outlineGrowSpeed;
                applyOutline();
            } else {
                if (SceneObject* o = outlineObject.get()) engine().destroy(*o);
                outlineStatus = 0;
            }
        } else if (outlineStatus == 1 && outlineLerp < 1) {
            outlineLerp += dt * outlineGrowSpeed;
            applyOutline();
        }
    }
    // The dwell advances only while both flags are set, whatever the outline is doing.
    if (interactionEnabled && clickWithGaze) updateDwell(dt);
}

}  // namespace hw::gaze
