#pragma once
// A gizmo scene: a 1000 x 1000 screen, a main camera at (4, 3, -10) looking at the origin, a
// physics world, and a gizmo at the origin with every handle set on kHandleLayer (arrows and
// scale handles reach along their forward axis; the layout turns that axis to the camera's
// side), a pivot `par`, and helpers that make selectable cubes and drive the pointer.

#include "gizmo/gizmo_script.h"
#include "gizmo/gizmo_selectable.h"
#include "gizmo/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hw::gizmo::test {

inline constexpr int kHandleLayer = 8;
inline constexpr const char* kTag = "Selectable";

class GizmoScene : public ::testing::Test {
protected:
    GizmoScene() {
        engine.log().setConsole(false);
        engine.screen().setSize(1000, 1000);
        physics::PhysicsWorld::setUp(engine);
        SceneObject& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition(Vec3(4, 3, -10));
        cam.transform().lookAt(Vec3(0));
        camera = &cam.addComponent<Camera>();
        highlightMaterial = render::Material::withShader("Unlit/Color");
        handleMaterial = render::Material::withShader("Unlit/Color");
    }

    // The gizmo, started (one frame has run).
    gizmoScript& makeGizmo() {
        SceneObject& root = engine.createObject("Gizmo");
        gizmoScript& g = root.addComponent<gizmoScript>();
        g.tagToFind = kTag;
        g.maskSel = LayerMask::layer(kHandleLayer);
        g.mat = Ref<render::Material>(highlightMaterial.get());
        auto handle = [&](const char* name, const Vec3& centre, const Vec3& size) {
            SceneObject& h = engine.createObject(name, &root.transform());
            h.setLayer(kHandleLayer);
            auto& box = h.addComponent<physics::BoxCollider>();
            box.setCenter(centre);
            box.setSize(size);
            h.addComponent<render::MeshRenderer>().setSharedMaterial(
                Ref<render::Material>(handleMaterial.get()));
            return Ref<SceneObject>(&h);
        };
        const Vec3 arrow(0.1f, 0.1f, 0.8f), plane(0.2f, 0.2f, 0.2f), knob(0.2f);
        g.xArrow = handle("xArrow", Vec3(0, 0, 0.7f), arrow);
        g.yArrow = handle("yArrow", Vec3(0, 0, 0.7f), arrow);
        g.zArrow = handle("zArrow", Vec3(0, 0, 0.7f), arrow);
        g.xPlane = handle("xPlane", Vec3(0), Vec3(0.01f, 0.2f, 0.2f));
        g.yPlane = handle("yPlane", Vec3(0), Vec3(0.2f, 0.01f, 0.2f));
        g.zPlane = handle("zPlane", Vec3(0), Vec3(0.2f, 0.2f, 0.01f));
        g.xRot = handle("xRot", Vec3(0, 0.9f, 0), knob);
        g.yRot = handle("yRot", Vec3(0.9f, 0, 0), knob);
        g.zRot = handle("zRot", Vec3(0, -0.9f, 0), knob);
        g.looker = handle("looker", Vec3(0, 0, 2), Vec3(0.01f));
        g.xScale = handle("xScale", Vec3(0, 0, 0.8f), plane);
        g.yScale = handle("yScale", Vec3(0, 0, 0.8f), plane);
        g.zScale = handle("zScale", Vec3(0, 0, 0.8f), plane);
        g.middleScale = handle("middleScale", Vec3(0), plane);
        g.par = Ref<SceneObject>(&engine.createObject("par", &root.transform()));
        frame();
        return g;
    }

    // A selectable unit cube (mesh, renderer, box collider), started.
    SceneObject& cube(const std::string& name, const Vec3& position) {
        SceneObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<render::MeshFilter>().setMesh(render::Mesh::createBuiltin("cube"));
        o.addComponent<render::MeshRenderer>();
        o.addComponent<physics::BoxCollider>();
        o.addComponent<gizmoSelectable>();
        frame();
        return o;
    }
    static gizmoSelectable& sel(SceneObject& o) { return *o.getComponent<gizmoSelectable>(); }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.step(1.0f / 60);
    }
    Vec2 screenOf(const Vec3& world) const { return Vec2(camera->worldToScreenPoint(world)); }
    void pointTo(const Vec2& screen) {
        engine.input().queueMousePosition(screen);
        frame();
    }
    void pointAt(const Vec3& world) { pointTo(screenOf(world)); }
    void button(bool down) {
        engine.input().queueMouseButton(0, down);
        frame();
    }
    void key(KeyCode code, bool down) {
        engine.input().queueKey(code, down);
        frame();
    }
    void tapKey(KeyCode code) {
        key(code, true);
        key(code, false);
    }
    // A click (press and release) at a world point, with Left Control held when asked.
    void click(const Vec3& world, bool control = false) {
        if (control) engine.input().queueKey(KeyCode::LeftControl, true);
        pointAt(world);
        button(true);
        button(false);
        if (control) key(KeyCode::LeftControl, false);
    }
    // Hovers the handle's point, presses, moves the pointer by `by` pixels, releases.
    void drag(const Vec3& handlePoint, const Vec2& by, int steps = 1) {
        const Vec2 from = screenOf(handlePoint);
        pointTo(from);
        pointTo(from);
        button(true);
        for (int i = 1; i <= steps; ++i) pointTo(from + by * (float(i) / float(steps)));
        button(false);
    }
    // The world point on a handle a little way along its forward axis (arrows, scale cubes).
    Vec3 along(const Ref<SceneObject>& handle, float local = 0.7f) const {
        return handle->transform().transformPoint(Vec3(0, 0, local));
    }
    Vec3 worldOf(const Ref<SceneObject>& handle, const Vec3& local) const {
        return handle->transform().transformPoint(local);
    }

    io::EngineWith<gizmo::registerModule> engine;
    Camera* camera = nullptr;
    std::unique_ptr<render::Material> highlightMaterial;
    std::unique_ptr<render::Material> handleMaterial;
};

}  // namespace hw::gizmo::test
