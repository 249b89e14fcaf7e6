// Click selection, the wireframe and its wires, the physics freeze and letting go of
// children.

#include "gizmo/gizmo_history.h"
#include "gizmo/gizmo_shaders.h"
#include "gizmo/highlight.h"
#include "gizmo/wireframe_mesh.h"
#include "gizmo_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"

#include <limits>

namespace hw::gizmo::test {
namespace {

class Selectable : public GizmoScene {
protected:
    std::vector<SceneObject*> wires(SceneObject& o) {
        std::vector<SceneObject*> out;
        for (Transform* c : o.transform().children()) {
            if (c->gameObject().compareTag(kWireTag) && !c->gameObject().isDestroying()) {
                out.push_back(&c->gameObject());
            }
        }
        return out;
    }
    SceneObject& meshObject(const std::string& name, std::vector<Vec3> vertices,
                            std::vector<std::int32_t> triangles) {
        SceneObject& o = engine.createObject(name);
        auto mesh = std::make_unique<render::Mesh>();
        mesh->setVertices(std::move(vertices));
        mesh->setTriangles(std::move(triangles));
        o.addComponent<render::MeshFilter>().setMesh(std::move(mesh));
        auto& s = o.addComponent<gizmoSelectable>();
        s.selected = true;
        frame(2);
        return o;
    }
};

TEST_F(Selectable, ClicksSelectToggleAndClear) {
    gizmoScript& g = makeGizmo();
    SceneObject& a = cube("A", Vec3(-2, 0, 0));
    SceneObject& b = cube("B", Vec3(2, 0, 0));
    EXPECT_EQ(a.tag(), kTag);  // an untagged object takes the gizmo's tag

    click(Vec3(-2, 0, -0.5f));
    EXPECT_TRUE(sel(a).selected);
    EXPECT_FALSE(sel(b).selected);
    click(Vec3(2, 0, -0.5f));  // a plain click selects the clicked object alone
    EXPECT_FALSE(sel(a).selected);
    EXPECT_TRUE(sel(b).selected);
    click(Vec3(-2, 0, -0.5f), true);  // Left Control adds
    EXPECT_TRUE(sel(a).selected);
    EXPECT_TRUE(sel(b).selected);
    click(Vec3(2, 0, -0.5f), true);  // and removes
    EXPECT_TRUE(sel(a).selected);
    EXPECT_FALSE(sel(b).selected);
    click(Vec3(0, 3, 0), true);  // Left Control on empty space changes nothing
    EXPECT_TRUE(sel(a).selected);

    // A click on an active handle leaves the selection as it is.
    frame();
    pointAt(along(g.xArrow));
    pointAt(along(g.xArrow));
    ASSERT_EQ(g.selected, g.xArrow);
    button(true);
    button(false);
    EXPECT_TRUE(sel(a).selected);

    click(Vec3(0, 3, 0));  // empty space clears
    EXPECT_FALSE(sel(a).selected);
}

TEST_F(Selectable, AWirePerTriangleThatFollowsTheObject) {
    makeGizmo();
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    sel(a).selected = true;
    frame();
    std::vector<SceneObject*> w = wires(a);
    ASSERT_EQ(w.size(), 12u);
    EXPECT_TRUE(sel(a).highlighted);
    const render::LineRenderer& line = *w[0]->getComponent<render::LineRenderer>();
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.sharedMaterial()->shader().name(), kWireShader);
    EXPECT_EQ(line.startColor, sel(a).highlightColor);
    EXPECT_FLOAT_EQ(line.startWidth, 0.06f);

    a.transform().setPosition(Vec3(1, 2, 3));
    frame();
    const highlight& h = *w[0]->getComponent<highlight>();
    const render::Mesh& mesh = *a.getComponent<render::MeshFilter>()->sharedMesh();
    EXPECT_TRUE(math::approxEqual(line.getPosition(0),
                                  a.transform().transformPoint(mesh.vertices()[h.p1])));
    EXPECT_TRUE(math::approxEqual(line.getPosition(2),
                                  a.transform().transformPoint(mesh.vertices()[h.p3])));

    sel(a).selected = false;
    frame();
    EXPECT_TRUE(wires(a).empty());
    EXPECT_FALSE(sel(a).highlighted);
}

TEST_F(Selectable, OneWireframeMeshDrawsTheWiresAndIsRebuiltOnlyForMeshChanges) {
    makeGizmo();
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    sel(a).ignoreChildTransform = true;
    sel(a).selected = true;
    frame();
    for (SceneObject* w : wires(a))
        EXPECT_FALSE(w->getComponent<render::LineRenderer>()->enabled());
    const Transform* frameChild = a.transform().find("Wireframe");
    ASSERT_NE(frameChild, nullptr);
    const auto& drawn = *frameChild->gameObject().getComponent<render::MeshRenderer>();
    EXPECT_EQ(drawn.sharedMaterial()->shader().name(), kWireframeShader);
    const render::Mesh& ribbons = *drawn.drawnMesh();
    EXPECT_EQ(ribbons.vertexCount(), 12u * 3);  // the object's own triangles, corners apart
    EXPECT_EQ(ribbons.triangles().size(), 12u * 3);

    // Moving the object keeps the mesh (it is in the object's space).
    const std::uint64_t built = ribbons.version();
    a.transform().setPosition(Vec3(1, 0, 0));
    frame();
    EXPECT_EQ(ribbons.version(), built);
    // A change of the object's mesh builds it again from the new vertices.
    render::Mesh& mesh = a.getComponent<render::MeshFilter>()->mesh();
    std::vector<Vec3> v = mesh.vertices();
    for (Vec3& p : v) p *= 2.0f;
    mesh.setVertices(v);
    frame();
    const render::Mesh& rebuilt = *drawn.drawnMesh();
    EXPECT_NE(rebuilt.version(), built);
    const std::int32_t first = mesh.triangles()[0];
    EXPECT_EQ(rebuilt.vertices()[0], v[first]);

    // An undo lets go of every child and takes it back in place; the wireframe returns to
    // the object's own space.
    GizmoHistory history(4);
    history.saveSelectedState({Ref<SceneObject>(&a)});
    a.transform().setPosition(Vec3(3, 0, 0));
    frame();
    ASSERT_TRUE(history.addToHistory());
    ASSERT_TRUE(history.returnHistory());
    frame();
    EXPECT_EQ(a.transform().position(), Vec3(1, 0, 0));
    EXPECT_EQ(frameChild->localPosition(), Vec3(0));
}

// A square of two faceted triangles (the diagonal's ends repeated): the first triangle's
// polyline runs along the bottom and up the right side, the second's along the diagonal and
// then the top, so the diagonal is drawn by the second alone and the left side by nobody.
TEST(WireframeMesh, EachTrianglePaintsEveryEdgeAPolylineRunsAlong) {
    render::Mesh square;
    square.setVertices(
        {Vec3(0), Vec3(1, 0, 0), Vec3(1, 1, 0), Vec3(0, 1, 0), Vec3(1, 1, 0), Vec3(-0.0f, 0, 0)});
    square.setTriangles({0, 1, 2, 5, 4, 3});
    render::Mesh out;
    buildWireframeMesh(square, 0.1f, Color(1, 0, 0, 1), out);
    ASSERT_EQ(out.vertexCount(), 6u);
    EXPECT_EQ(out.triangles(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    // Bit i: the edge facing corner i is drawn; the first triangle paints its half of the
    // diagonal the second draws; the second's left side (facing its corner 1) is no
    // triangle's polyline. Bit i + 3: the square's sides have no second triangle, the
    // diagonal has. -0 and 0 are the same corner.
    const std::array<int, 2> masks = {0b101'111, 0b011'101};
    for (std::size_t v = 0; v < 6; ++v) {
        SCOPED_TRACE("vertex " + std::to_string(v));
        EXPECT_EQ(out.uv()[v], Vec2(float(masks[v / 3]), 0.05f));
        Vec3 unit(0);
        unit[int(v % 3)] = 1;
        EXPECT_EQ(out.normals()[v], unit);
        EXPECT_EQ(out.vertices()[v], square.vertices()[square.triangles()[v]]);
    }
    // A width that is not a positive number draws nothing.
    for (float width :
         {-0.1f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        buildWireframeMesh(square, width, Color(1, 0, 0, 1), out);
        EXPECT_EQ(out.uv()[0].y, 0.0f) << width;
    }
}

TEST_F(Selectable, WireCountFollowsTheIndexList) {
    makeGizmo();
    const std::vector<Vec3> v = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
    EXPECT_EQ(wires(meshObject("One", v, {0, 1, 2})).size(), 1u);
    SceneObject& none = meshObject("None", v, {});
    EXPECT_TRUE(wires(none).empty());
    EXPECT_TRUE(sel(none).highlighted);  // marked drawn all the same
    // Index lists that are not whole triangles (4 or 2 indices) cannot reach a mesh.
    render::Mesh m;
    m.setVertices(v);
    EXPECT_THROW(m.setTriangles({0, 1, 2, 0}), std::invalid_argument);
    EXPECT_THROW(m.setTriangles({0, 1}), std::invalid_argument);
}

TEST_F(Selectable, AWireOfAMeshThatLostVerticesKeepsItsPlace) {
    makeGizmo();
    SceneObject& o = meshObject("Tri", {Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)}, {0, 1, 2});
    ASSERT_EQ(wires(o).size(), 1u);
    const render::LineRenderer& line = *wires(o)[0]->getComponent<render::LineRenderer>();
    const Vec3 kept = line.getPosition(1);
    render::Mesh& mesh = o.getComponent<render::MeshFilter>()->mesh();
    mesh.clear();
    mesh.setVertices({Vec3(5)});
    o.transform().setPosition(Vec3(0, 1, 0));
    frame(2);
    EXPECT_EQ(line.getPosition(1), kept);
    EXPECT_EQ(engine.log().countContaining("is outside the mesh's 1 vertices"), 1u);
}

TEST_F(Selectable, FreezesABodyAndReleasesItAsItWas) {
    makeGizmo();
    SceneObject& a = cube("A", Vec3(0, 5, 0));
    auto& body = a.addComponent<physics::Rigidbody>();
    body.setDrag(0.5f);
    frame(10);
    const float fallen = a.transform().position().y;
    EXPECT_LT(fallen, 5);
    sel(a).selected = true;
    frame();
    EXPECT_FALSE(body.useGravity());
    EXPECT_FLOAT_EQ(body.drag(), 100.5f);
    EXPECT_FLOAT_EQ(body.angularDrag(), 100.05f);
    sel(a).selected = false;
    frame();
    EXPECT_TRUE(body.useGravity());
    EXPECT_NEAR(body.drag(), 0.5f, 1e-4f);
    EXPECT_NEAR(body.angularDrag(), 0.05f, 1e-4f);
    // The scene switches gravity off later: it stays off and the drags stay.
    body.setUseGravity(false);
    frame(3);
    EXPECT_FALSE(body.useGravity());
    EXPECT_NEAR(body.drag(), 0.5f, 1e-4f);
}

TEST_F(Selectable, LetsGoOfChildrenWhileHighlighted) {
    gizmoScript& g = makeGizmo();
    SceneObject& parent = cube("Parent", Vec3(0, 0, 0));
    sel(parent).ignoreChildTransform = true;
    SceneObject& child = engine.createObject("Child", &parent.transform());
    child.transform().setPosition(Vec3(0, 2, 0));
    sel(parent).selected = true;
    frame();
    EXPECT_EQ(child.transform().parent(), nullptr);
    drag(along(g.xArrow), Vec2(80, 0), 2);
    EXPECT_GT(parent.transform().position().x, 0.4f);
    EXPECT_EQ(child.transform().position(), Vec3(0, 2, 0));
    sel(parent).selected = false;
    frame();
    EXPECT_EQ(child.transform().parent(), &parent.transform());
    EXPECT_EQ(child.transform().position(), Vec3(0, 2, 0));
    // Undo moves the parent back; the child, under it again, stays where it is.
    engine.input().queueKey(KeyCode::LeftControl, true);
    tapKey(KeyCode::Z);
    EXPECT_EQ(parent.transform().position(), Vec3(0));
    EXPECT_EQ(child.transform().position(), Vec3(0, 2, 0));
    EXPECT_EQ(child.transform().parent(), &parent.transform());
}

TEST_F(Selectable, WarnsWhenItsTagIsNotTheGizmos) {
    makeGizmo();
    SceneObject& o = engine.createObject("Odd");
    o.setTag("Other");
    o.addComponent<gizmoSelectable>();
    frame();
    EXPECT_EQ(
        engine.log().countContaining("its tag 'Other' is not the gizmo's tagToFind 'Selectable'"),
        1u);
}

}  // namespace
}  // namespace hw::gizmo::test
