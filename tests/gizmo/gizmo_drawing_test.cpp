// How the gizmo draws: handles over the objects they sit in, in their own depth order, and
// a selected object's wireframe looking as its separate wires would.

#include "gizmo/gizmo_selectable.h"
#include "gizmo/gizmo_shaders.h"
#include "platform/render/gl/gl_fixture.h"
#include "platform/render/line_renderer.h"

namespace hw::gizmo::test {
namespace {

using namespace gl::test;

class GizmoDrawing : public GlSceneTest {
protected:
    const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
};

TEST_F(GizmoDrawing, HandlesShowThroughTheObjectTheySitInAndHideEachOtherByDepth) {
    render::MeshRenderer& object = shape("Object", "cube", {0, 0, 3}, "Unlit/Color", kRed);
    object.transform().setLocalScale(Vec3(1.2f));
    // The nearer handle is made last, so a handle drawn without depth would lose to it.
    render::MeshRenderer& far = shape("Far", "cube", {0, 0, 3.2f}, kHandleShader, kGreen);
    far.transform().setLocalScale(Vec3(0.4f));
    render::MeshRenderer& near_ = shape("Near", "cube", {0.1f, 0, 2.9f}, kHandleShader, kBlue);
    near_.transform().setLocalScale(Vec3(0.2f));
    auto image = frame();
    EXPECT_TRUE(near(probe(*image, {0.15f, 0, 2.8f}), bytes(kBlue), 2));
    EXPECT_TRUE(near(probe(*image, {-0.15f, 0, 3}), bytes(kGreen), 2));
    EXPECT_TRUE(near(probe(*image, {-0.5f, 0.5f, 2.4f}), bytes(kRed), 2));

    // A translucent handle inside the object blends over it, with its back and front faces.
    far.gameObject().setActive(false);
    near_.gameObject().setActive(false);
    shape("Ring", "cube", {0, 0, 3}, kTranslucentHandleShader, Color(0, 0, 1, 0.5f))
        .transform()
        .setLocalScale(Vec3(0.4f));
    image = frame();
    EXPECT_TRUE(near(probe(*image, {0, 0, 2.8f}), {64, 0, 191, 255}, 3));
}

TEST_F(GizmoDrawing, TheWireframeLooksLikeItsWires) {
    SceneObject& o = engine.createObject("Selected");
    o.transform().setPosition({0.1f, -0.2f, 3});
    o.transform().setLocalEulerAngles({25, 40, 10});
    o.transform().setLocalScale({1.5f, 1, 0.8f});
    o.addComponent<render::MeshFilter>().setMesh(render::Mesh::createBuiltin("sphere"));
    auto& selectable = o.addComponent<gizmoSelectable>();
    selectable.wireframeSize = 0.03f;
    selectable.highlightColor = Color(1, 0.9f, 0.1f, 1);
    selectable.selected = true;
    engine.step(1.0f / 60);

    SceneObject& wireframe = o.transform().find("Wireframe")->gameObject();
    auto drawnWith = [&](bool mesh) {
        wireframe.setActive(mesh);
        for (render::LineRenderer* l : engine.findObjectsOfType<render::LineRenderer>())
            l->setEnabled(!mesh);
        return frame();
    };
    // From two places: the ribbons turn to each camera as the separate lines do.
    for (const Vec3& from : {Vec3(0), Vec3(1.5f, 1, 0.5f)}) {
        SCOPED_TRACE("camera at " + math::toString(from));
        camera->transform().setPosition(from);
        camera->transform().lookAt(o.transform().position());
        const auto lines = drawnWith(false), mesh = drawnWith(true);
        int drawn = 0, differ = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgba a = pixelAt(*lines, x, y), b = pixelAt(*mesh, x, y);
                if (!near(a, bytes(kBackground), 2)) ++drawn;
                if (!near(a, b, 8)) ++differ;
            }
        }
        EXPECT_GT(drawn, kWidth * kHeight / 20);
        EXPECT_LE(differ, drawn / 50);  // edge pixels of a rounding apart at most
    }
}

}  // namespace
}  // namespace hw::gizmo::test
