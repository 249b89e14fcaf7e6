// The undo history: push, undo, redo, the ring limit, every object and vertex restored, and
// memory that follows what was recorded.

#include "gizmo/gizmo_history.h"
#include "gizmo_fixture.h"

namespace hw::gizmo::test {
namespace {

class History : public GizmoScene {
protected:
    std::vector<Ref<SceneObject>> objects(int n, int vertices = 0) {
        std::vector<Ref<SceneObject>> out;
        for (int i = 0; i < n; ++i) {
            SceneObject& o = engine.createObject("O" + std::to_string(i));
            o.transform().setPosition(Vec3(float(i), 0, 0));
            if (vertices > 0) {
                auto mesh = std::make_unique<render::Mesh>();
                std::vector<Vec3> v(vertices);
                for (int j = 0; j < vertices; ++j) v[j] = Vec3(float(j), float(i), 0.5f);
                mesh->setVertices(std::move(v));
                o.addComponent<render::MeshFilter>().setMesh(std::move(mesh));
            }
            out.emplace_back(&o);
        }
        return out;
    }
    // One drag: record, move every object by `by`, push.
    bool dragAll(GizmoHistory& h, const std::vector<Ref<SceneObject>>& objs, const Vec3& by) {
        h.saveSelectedState(objs);
        for (const auto& o : objs) {
            if (o) o->transform().setPosition(o->transform().position() + by);
        }
        return h.addToHistory();
    }
    // Cube "A" at the origin, selected and dragged once along the gizmo's x arrow.
    SceneObject& draggedCube(gizmoScript& g) {
        SceneObject& a = cube("A", Vec3(0, 0, 0));
        sel(a).selected = true;
        frame();
        drag(along(g.xArrow), Vec2(80, 0), 2);
        return a;
    }
};

// Position, scale, rotation and vertices all change within one record, so a single undo has to
// bring the four back together, and a single redo has to apply them again.
TEST_F(History, UndoRestoresPoseAndRedoReappliesIt) {
    GizmoHistory h(100);
    auto objs = objects(1, 24);
    SceneObject& o = *objs[0];
    o.transform().setLocalScale(Vec3(2));
    o.transform().setLocalRotation(math::euler(0, 30, 0));
    const std::vector<Vec3> before = o.getComponent<render::MeshFilter>()->sharedMesh()->vertices();
    h.saveSelectedState(objs);
    o.transform().setPosition(Vec3(2, 0, 0));
    o.transform().setLocalScale(Vec3(3));
    o.transform().setLocalRotation(math::identity());
    // This reference is kept through undo and redo, so the checks below also require the history
    // to write into this same mesh.
    render::Mesh& mesh = o.getComponent<render::MeshFilter>()->mesh();
    mesh.setVertices(std::vector<Vec3>(24, Vec3(9)));
    ASSERT_TRUE(h.addToHistory());
    EXPECT_FALSE(h.hasRecord());
    EXPECT_FALSE(h.addToHistory());  // pushed once

    ASSERT_TRUE(h.returnHistory());
    EXPECT_EQ(o.transform().position(), Vec3(0));
    EXPECT_EQ(o.transform().localScale(), Vec3(2));
    EXPECT_TRUE(math::approxEqual(o.transform().localRotation(), math::euler(0, 30, 0)));
    EXPECT_EQ(mesh.vertices(), before);
    EXPECT_FALSE(h.returnHistory());  // past the oldest: nothing
    EXPECT_EQ(o.transform().position(), Vec3(0));

    ASSERT_TRUE(h.redo());
    EXPECT_EQ(o.transform().position(), Vec3(2, 0, 0));
    EXPECT_EQ(mesh.vertices(), std::vector<Vec3>(24, Vec3(9)));
    EXPECT_FALSE(h.redo());
    // Steps back once more so that a redo step exists; without it the count of 0 after the next
    // push would prove nothing.
    ASSERT_TRUE(h.returnHistory());
    EXPECT_TRUE(dragAll(h, objs, Vec3(1, 0, 0)));  // a new push clears the redo steps
    EXPECT_EQ(h.redoCount(), 0u);
}

TEST_F(History, NothingIsPushedWithoutAChange) {
    GizmoHistory h(100);
    auto objs = objects(2, 8);
    EXPECT_FALSE(h.addToHistory());  // no record
    // A record exists here, but a move by zero leaves it equal to the present state, so the push
    // is refused.
    EXPECT_FALSE(dragAll(h, objs, Vec3(0)));
    EXPECT_EQ(h.undoCount(), 0u);
}

TEST_F(History, KeepsTheNewestEntriesUpToItsSize) {
    // Five pushes start from x = 0, 1, 2, 3 and 4, and a size of 3 keeps the last three. Undo
    // therefore lands on 4, 3 and 2, and the two calls after that change nothing.
    GizmoHistory h(3);
    auto objs = objects(1);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(dragAll(h, objs, Vec3(1, 0, 0)));
    EXPECT_EQ(h.undoCount(), 3u);
    for (int i = 0; i < 5; ++i) h.returnHistory();
    // Three steps back from 5, and no further: no state of an earlier lap comes back.
    EXPECT_EQ(objs[0]->transform().position(), Vec3(2, 0, 0));
}

TEST_F(History, SkipsADestroyedObjectAndRestoresEveryOtherOne) {
    GizmoHistory h(10);
    auto objs = objects(25);
    ASSERT_TRUE(dragAll(h, objs, Vec3(0, 1, 0)));
    // The object goes after the push, so the stored entry still refers to it when the undo runs.
    // The undo must still succeed and put the other 24 back at y = 0.
    engine.destroyImmediate(*objs[3]);
    ASSERT_TRUE(h.returnHistory());
    for (int i = 0; i < 25; ++i) {
        if (i == 3) continue;
        EXPECT_EQ(objs[i]->transform().position(), Vec3(float(i), 0, 0)) << i;
    }
}

TEST_F(History, RestoresALargeMeshExactly) {
    GizmoHistory h(10);
    auto objs = objects(1, 20000);
    render::Mesh& mesh = objs[0]->getComponent<render::MeshFilter>()->mesh();
    const std::vector<Vec3> before = mesh.vertices();
    h.saveSelectedState(objs);
    std::vector<Vec3> changed = before;
    for (Vec3& v : changed) v *= 1.5f;
    mesh.setVertices(changed);  // a change of the vertices alone is a change too
    ASSERT_TRUE(h.addToHistory());
    h.returnHistory();
    // The comparison is exact, so storing the vertices in a shortened or rounded form would fail
    // here.
    EXPECT_EQ(mesh.vertices(), before);
}

TEST_F(History, KeepsNoVertexCopyOfAnUnchangedMesh) {
    GizmoHistory h(100);
    auto objs = objects(10, 10000);
    const std::size_t empty = h.memoryBytes();
    EXPECT_LT(empty, 1200000u);  // 1 % of a dense 120 MB block
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(dragAll(h, objs, Vec3(0.25f, 0, 0)));
    // Ten meshes of 10000 vertices at 12 bytes each make 1.2 MB for one full copy. The limit lies
    // below that, so not even one of the 100 pushes may have kept the vertices of all ten.
    EXPECT_LT(h.memoryBytes(), 1000000u);
}

TEST_F(History, UndoAndRedoKeysDriveTheGizmosHistory) {
    gizmoScript& g = makeGizmo();
    SceneObject& a = draggedCube(g);
    const Vec3 moved = a.transform().position();
    ASSERT_GT(moved.x, 0.2f);
    // Pressing and releasing on the handle without moving pushes nothing.
    drag(along(g.xArrow), Vec2(0), 1);
    EXPECT_EQ(g.history()->undoCount(), 1u);

    engine.input().queueKey(KeyCode::LeftControl, true);
    tapKey(KeyCode::Z);
    EXPECT_EQ(a.transform().position(), Vec3(0));
    tapKey(KeyCode::Y);
    EXPECT_EQ(a.transform().position(), moved);
    for (KeyCode shift : {KeyCode::LeftShift, KeyCode::RightShift}) {
        tapKey(KeyCode::Z);
        EXPECT_EQ(a.transform().position(), Vec3(0));
        engine.input().queueKey(shift, true);
        tapKey(KeyCode::Z);  // Left Control + either Shift + Z redoes as well
        EXPECT_EQ(a.transform().position(), moved) << int(shift);
        key(shift, false);
    }
    key(KeyCode::LeftControl, false);
    tapKey(KeyCode::Z);  // Z alone does nothing
    EXPECT_EQ(a.transform().position(), moved);

    g.historyEnabled = false;
    engine.input().queueKey(KeyCode::LeftControl, true);
    tapKey(KeyCode::Z);
    EXPECT_EQ(a.transform().position(), moved);
}

TEST_F(History, UndoAndRedoKeysWaitWhileAHandleIsHeld) {
    gizmoScript& g = makeGizmo();
    SceneObject& a = draggedCube(g);
    const Vec3 first = a.transform().position();
    ASSERT_GT(first.x, 0.2f);

    // A second drag, with Left Control + Z and Left Control + Y pressed while it holds the
    // handle: the object keeps following the pointer and no step is taken or given back.
    const Vec2 from = screenOf(along(g.xArrow));
    pointTo(from);
    pointTo(from);
    button(true);
    pointTo(from + Vec2(40, 0));
    const Vec3 held = a.transform().position();
    engine.input().queueKey(KeyCode::LeftControl, true);
    tapKey(KeyCode::Z);
    tapKey(KeyCode::Y);
    key(KeyCode::LeftControl, false);
    EXPECT_NEAR(a.transform().position().x, held.x, 0.05f);
    EXPECT_EQ(g.history()->undoCount(), 1u);
    EXPECT_EQ(g.history()->redoCount(), 0u);
    pointTo(from + Vec2(80, 0));
    button(false);

    // Both steps are there: two undos reach the start.
    engine.input().queueKey(KeyCode::LeftControl, true);
    tapKey(KeyCode::Z);
    EXPECT_EQ(a.transform().position(), first);
    tapKey(KeyCode::Z);
    EXPECT_EQ(a.transform().position(), Vec3(0));
}

}  // namespace
}  // namespace hw::gizmo::test
