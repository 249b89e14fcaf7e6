// How the gizmo draws: handles over the objects they sit in, in their own depth order, a
// selected object's wireframe drawing each of its wires once, where the wire's line is, and
// a lit object shaded as before once a world-axis scale is undone.

#include "gizmo/gizmo_history.h"
#include "gizmo/gizmo_selectable.h"
#include "gizmo/gizmo_shaders.h"
#include "gizmo/register_module.h"
#include "gizmo/world_axis_scale.h"
#include "platform/render/gl/gl_fixture.h"
#include "platform/render/line_renderer.h"

#include <memory>
#include <ostream>
#include <vector>

namespace hw::gizmo::test {
namespace {

using namespace gl::test;

class GizmoDrawing : public GlSceneTest {
protected:
    GizmoDrawing() { gizmo::registerModule(io::Registry::of(engine)); }
    const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 0.9f, 0.1f, 1};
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

TEST_F(GizmoDrawing, UndoingAWorldAxisScaleBringsTheShadingBack) {
    render::MeshRenderer& lit =
        shape("Lit", "cube", {0, 0, 3}, "Standard", Color(0.8f, 0.6f, 0.4f, 1));
    Transform& t = lit.transform();
    t.setLocalEulerAngles({25, 40, 10});
    const auto before = frame();

    // The bake turns the normals with the stretch (the shading changes), and undo turns them
    // back with the vertices and the bounds.
    SceneObject& pivot = engine.createObject("Pivot");
    GizmoHistory history(10);
    const std::vector<Ref<SceneObject>> objects{Ref<SceneObject>(&lit.gameObject())};
    history.saveSelectedState(objects);
    WorldAxisStretch::take(t, pivot.transform())->apply(pivot.transform(), Vec3(1.6f, 1, 1));
    ASSERT_TRUE(history.addToHistory());
    const auto stretched = frame();
    ASSERT_TRUE(history.returnHistory());
    const auto after = frame();

    int changed = 0, differ = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!near(pixelAt(*stretched, x, y), pixelAt(*before, x, y), 1)) ++changed;
            if (!near(pixelAt(*after, x, y), pixelAt(*before, x, y), 1)) ++differ;
        }
    }
    EXPECT_GT(changed, 200);
    EXPECT_EQ(differ, 0);
    const render::Mesh& mesh = *lit.gameObject().getComponent<render::MeshFilter>()->sharedMesh();
    const std::unique_ptr<render::Mesh> cube = render::Mesh::createBuiltin("cube");
    EXPECT_EQ(mesh.vertices(), cube->vertices());
    EXPECT_EQ(mesh.normals(), cube->normals());
    EXPECT_EQ(mesh.bounds(), cube->bounds());
}

// A closed mesh, and a flat one whose border lines have no second triangle beyond them: they
// lie wholly inside it, as wide as the others, up to a ribbon's half width further in than
// the ribbons (`reach`). The painted pixels against the ribbons' (`least` to `most`): the
// filtered edges add some, the outline's outer halves take some; half the width would paint
// 0.7 of them on the cube, borders half as wide 0.95 on the flat one.
struct WireframeCase {
    const char* mesh;
    int reach;
    float least, most;
};
std::ostream& operator<<(std::ostream& out, const WireframeCase& c) {
    return out << c.mesh;
}

class WireframeDrawing : public GizmoDrawing,
                         public ::testing::WithParamInterface<WireframeCase> {};

TEST_P(WireframeDrawing, DrawsEachWireOnceWhereItsLineWouldBe) {
    // A grey surface, which a multiply-double wire turns into the wire's own colour.
    render::MeshRenderer& surface = shape("Selected", GetParam().mesh, {0.1f, -0.2f, 3},
                                          "Unlit/Color", Color(0.5f, 0.5f, 0.5f, 1));
    SceneObject& o = surface.gameObject();
    o.transform().setLocalEulerAngles({25, 40, 10});
    o.transform().setLocalScale({1.2f, 1, 0.8f});
    auto& selectable = o.addComponent<gizmoSelectable>();
    selectable.wireframeSize = 0.08f;
    selectable.highlightColor = kYellow;
    selectable.selected = true;
    engine.step(1.0f / 60);

    SceneObject& wireframe = o.transform().find("Wireframe")->gameObject();
    const auto lineRenderers = engine.findObjectsOfType<render::LineRenderer>();
    auto drawnWith = [&](bool mesh, bool lines) {
        wireframe.setActive(mesh);
        for (render::LineRenderer* l : lineRenderers) l->setEnabled(lines);
        return frame();
    };
    // How many painted pixels of `a` have none of `b` within `reach` pixels.
    auto within = [](const std::vector<bool>& a, const std::vector<bool>& b, int reach) {
        int alone = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (!a[y * kWidth + x]) continue;
                bool found = false;
                for (int dy = -reach; dy <= reach && !found; ++dy) {
                    for (int dx = -reach; dx <= reach && !found; ++dx) {
                        const int u = x + dx, v = y + dy;
                        found = u >= 0 && v >= 0 && u < kWidth && v < kHeight && b[v * kWidth + u];
                    }
                }
                if (!found) ++alone;
            }
        }
        return alone;
    };
    // From two places: the lines keep their width on screen as the camera-facing ribbons of
    // the separate line renderers do. The ribbons are compared without the surface, which
    // hides the half of each ribbon that stands behind it.
    for (const Vec3& from : {Vec3(0), Vec3(1.5f, 1, 0.5f)}) {
        SCOPED_TRACE("camera at " + math::toString(from));
        camera->transform().setPosition(from);
        camera->transform().lookAt(o.transform().position());
        surface.setEnabled(false);
        const auto lines = drawnWith(false, true), mesh = drawnWith(true, false);
        std::vector<bool> byLines(kWidth * kHeight), byMesh(kWidth * kHeight);
        int linePixels = 0, meshPixels = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                byLines[y * kWidth + x] = !near(pixelAt(*lines, x, y), bytes(kBackground), 8);
                byMesh[y * kWidth + x] = !near(pixelAt(*mesh, x, y), bytes(kBackground), 8);
                linePixels += byLines[y * kWidth + x];
                meshPixels += byMesh[y * kWidth + x];
            }
        }
        EXPECT_GT(linePixels, kWidth * kHeight / 50);
        // Nothing beside the lines (no third edge, no wider line) ...
        EXPECT_LE(within(byMesh, byLines, GetParam().reach), meshPixels / 50);
        // ... and every line (the ribbons' outer halves along the outline aside, which lie
        // beyond the object's own triangles).
        EXPECT_LE(within(byLines, byMesh, 3), linePixels / 50);
        // As wide as the ribbons.
        EXPECT_GE(meshPixels, linePixels * GetParam().least);
        EXPECT_LE(meshPixels, linePixels * GetParam().most);

        // On the surface, a line's middle is the wire's colour multiplied in once.
        surface.setEnabled(true);
        const auto shown = drawnWith(true, false);
        int onSurface = 0, fullyCovered = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                onSurface += byMesh[y * kWidth + x];
                fullyCovered += near(pixelAt(*shown, x, y), bytes(kYellow), 3);
            }
        }
        EXPECT_GE(fullyCovered, onSurface / 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, WireframeDrawing,
                         ::testing::Values(WireframeCase{"cube", 1, 0.85f, 1.25f},
                                           WireframeCase{"quad", 3, 1.15f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.mesh); });

// Wires wider than the triangles they outline would paint a dense mesh over in one colour;
// each line keeps to the outer part of its triangle, so the triangles still show.
TEST_F(GizmoDrawing, WiresWiderThanTheirTrianglesLeaveTheTrianglesShowing) {
    render::MeshRenderer& surface =
        shape("Selected", "sphere", {0, 0, 2}, "Unlit/Color", Color(0.5f, 0.5f, 0.5f, 1));
    auto& selectable = surface.gameObject().addComponent<gizmoSelectable>();
    selectable.wireframeSize = 0.5f;
    selectable.highlightColor = kYellow;
    selectable.selected = true;
    engine.step(1.0f / 60);
    const auto image = frame();
    int onSphere = 0, bare = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba p = pixelAt(*image, x, y);
            if (near(p, bytes(kBackground), 8)) continue;
            ++onSphere;
            bare += near(p, {128, 128, 128, 255}, 3);
        }
    }
    ASSERT_GT(onSphere, kWidth * kHeight / 8);
    EXPECT_GT(bare, onSphere / 20) << bare << " of " << onSphere;  // none without the limit
}

}  // namespace
}  // namespace hw::gizmo::test
