#pragma once
// The browser test scene with physics and a window that carries the manipulation controls
// at known places, plus pointer helpers.

#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "windows/browser_fixture.h"
#include "windows/corner.h"
#include "windows/window_controller.h"

#include <memory>
#include <string>

namespace hw::windows::test {

inline constexpr int kHandleLayer = 8;

inline void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0, tolerance)
        << math::toString(actual) << " vs " << math::toString(expected);
}

// How far a transform is turned from its start, degrees.
inline float angleOf(const Transform& t) {
    return math::angle(t.rotation(), math::identity());
}

class WindowScene : public BrowserTest {
protected:
    WindowScene() {
        physics::PhysicsWorld::setUp(engine);
        view = camera->gameObject().getComponent<Camera>();
        select = render::Material::withShader("hoverweb/Window");
        handleMaterial = render::Material::withShader("hoverweb/Window");
    }

    Ref<ui::Button> addButton(SceneObject& parent, const std::string& name) {
        SceneObject& o = engine.createObject(name, &parent.transform());
        return Ref<ui::Button>(&o.addComponent<ui::Button>());
    }

    // A window 2 m in front of the camera, facing along +z like the camera, with move, pin,
    // pin-to-real and rotate buttons, a gizmo with three handles on kHandleLayer and a
    // looker, and two opposite corners at (-0.5, 0.3) and (0.5, -0.3) in the window's plane.
    // One frame has run, so the window has started.
    WindowController& makeGizmoWindow() {
        WindowController& w = makeWindow();
        SceneObject& root = w.gameObject();
        root.transform().setPosition(Vec3(0, 0, 2));
        w.moveButton = addButton(root, "Move");
        w.pinButton = addButton(root, "Pin");
        w.pinToRealButton = addButton(root, "PinToReal");
        w.rotateButton = addButton(root, "Rotate");
        w.selectMaterial = Ref<render::Material>(select.get());
        w.maskSelf = LayerMask::layer(kHandleLayer);

        SceneObject& gizmo = engine.createObject("Gizmo", &root.transform());
        w.gizmo = Ref<SceneObject>(&gizmo);
        auto handle = [&](const std::string& name, const Vec3& local) {
            SceneObject& h = engine.createObject(name, &gizmo.transform());
            h.setLayer(kHandleLayer);
            h.transform().setLocalPosition(local);
            h.transform().setLocalScale(Vec3(0.1f));
            h.addComponent<physics::BoxCollider>();
            h.addComponent<render::MeshRenderer>().setSharedMaterial(
                Ref<render::Material>(handleMaterial.get()));
            h.setActive(false);
            return Ref<SceneObject>(&h);
        };
        w.xRot = handle("xRot", Vec3(0.3f, 0, 0));
        w.yRot = handle("yRot", Vec3(0, 0.3f, 0));
        w.zRot = handle("zRot", Vec3(-0.3f, 0, 0));
        w.looker = handle("Looker", Vec3(0, -0.3f, 0));
        gizmo.setActive(false);

        SceneObject& corners = engine.createObject("Corners", &root.transform());
        w.corners = Ref<SceneObject>(&corners);
        Ref<ui::Button> a = addButton(corners, "CornerA");
        Ref<ui::Button> b = addButton(corners, "CornerB");
        a->transform().setLocalPosition(Vec3(-0.5f, 0.3f, 0));
        b->transform().setLocalPosition(Vec3(0.5f, -0.3f, 0));
        a->gameObject().addComponent<Corner>().oppositeCorner = b;
        b->gameObject().addComponent<Corner>().oppositeCorner = a;
        w.cornerButtons = {a, b};
        corners.setActive(false);

        frames();
        return w;
    }

    Vec2 screenPointOf(const Vec3& world) const {
        const Vec3 p = view->worldToScreenPoint(world);
        return Vec2(p.x, p.y);
    }
    void pointerAt(const Vec2& p) { engine.input().queueMousePosition(p); }
    void press(bool down) { engine.input().queueMouseButton(0, down); }
    // A press in one frame and its release in the next.
    void pressAndRelease() {
        press(true);
        frames();
        press(false);
        frames();
    }
    void turnCamera(float yawDegrees) { camera->setRotation(math::euler(0, yawDegrees, 0)); }

    static bool isOn(const Ref<ui::Button>& b) { return b->interactable && b->enabled(); }

    Camera* view = nullptr;
    std::unique_ptr<render::Material> select;
    std::unique_ptr<render::Material> handleMaterial;
};

}  // namespace hw::windows::test
