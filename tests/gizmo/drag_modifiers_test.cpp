// What a drag does besides following the pointer: Escape or a right click cancels it, Left
// Control snaps a rotation to whole steps and turns the grid off for a move, and the label
// beside the gizmo reads out the drag; the pivot a rotation or a scale works about.

#include "gizmo/drag_readout.h"
#include "gizmo/mesh_geometry.h"
#include "gizmo/snapping.h"
#include "gizmo_fixture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace hw::gizmo::test {
namespace {

class DragModifiers : public GizmoScene {
protected:
    DragModifiers() : g(makeGizmo()) {}
    void select(GizmoMode mode, std::initializer_list<SceneObject*> objects) {
        g.type = mode;
        for (SceneObject* o : objects) sel(*o).selected = true;
        frame(2);
    }
    // Hovers `handlePoint` and presses on it.
    void press(const Vec3& handlePoint) {
        const Vec2 from = screenOf(handlePoint);
        pointTo(from);
        pointTo(from);
        button(true);
    }
    void by(const Vec2& pixels) { pointTo(engine.input().mousePosition() + pixels); }
    gizmoScript& g;
};

struct Pose {
    Vec3 position, scale;
    Quat rotation;
    std::vector<Vec3> vertices;
    static Pose of(SceneObject& o) {
        const Transform& t = o.transform();
        return {t.position(), t.localScale(), t.localRotation(),
                MeshGeometry::of(*o.getComponent<render::MeshFilter>()->sharedMesh()).vertices};
    }
    bool operator==(const Pose& p) const {
        return position == p.position && scale == p.scale &&
               math::approxEqual(rotation, p.rotation) && vertices == p.vertices;
    }
};

TEST_F(DragModifiers, ACancelledDragPutsEverythingBackAndRecordsNothing) {
    // A turned cube, so that a world-axis scale bakes a shear into its vertices.
    SceneObject& a = cube("A", Vec3(0.3f, 0, 0));
    SceneObject& b = cube("B", Vec3(1.6f, 0.2f, 0));
    a.transform().setLocalEulerAngles(Vec3(0, 45, 0));
    g.scales = true;
    struct Case {
        const char* what;
        GizmoMode mode;
        std::function<Vec3()> handle;
        bool history;
        bool rightClick;
    };
    const Case cases[] = {
        {"move, Escape", GizmoMode::Move, [&] { return along(g.xArrow); }, true, false},
        {"rotate, right click", GizmoMode::Rotate,
         [&] { return worldOf(g.xRot, Vec3(0, 0.9f, 0)); }, true, true},
        {"world-axis scale, Escape", GizmoMode::Scale, [&] { return along(g.xScale, 0.8f); }, true,
         false},
        {"scale without history, right click", GizmoMode::Scale,
         [&] { return worldOf(g.middleScale, Vec3(0)); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.historyEnabled = c.history;
        select(c.mode, {&a, &b});
        const Pose startA = Pose::of(a), startB = Pose::of(b);
        const Vec3 gizmoAt = g.transform().position();
        const std::size_t undos = g.history()->undoCount();
        press(c.handle());
        ASSERT_TRUE(g.selected);
        by(Vec2(40, 30));
        by(Vec2(20, 10));
        ASSERT_FALSE(Pose::of(a) == startA);
        if (c.rightClick) {
            engine.input().queueMouseButton(1, true);
            frame();
            engine.input().queueMouseButton(1, false);
        } else {
            tapKey(KeyCode::Escape);
        }
        EXPECT_TRUE(Pose::of(a) == startA);
        EXPECT_TRUE(Pose::of(b) == startB);
        EXPECT_EQ(g.transform().position(), gizmoAt);
        // The rest of the press moves nothing, its release neither snaps nor records.
        by(Vec2(30, 30));
        button(false);
        EXPECT_TRUE(Pose::of(a) == startA);
        EXPECT_TRUE(Pose::of(b) == startB);
        EXPECT_EQ(g.history()->undoCount(), undos);
    }

    // The next drag works, and its undo goes back to the state the cancel left.
    g.historyEnabled = true;
    select(GizmoMode::Move, {&a, &b});
    const Pose before = Pose::of(a);
    press(along(g.xArrow));
    by(Vec2(80, 0));
    button(false);
    EXPECT_GT(a.transform().position().x, before.position.x + 0.2f);
    EXPECT_EQ(g.history()->undoCount(), 1u);
    key(KeyCode::LeftControl, true);
    tapKey(KeyCode::Z);
    key(KeyCode::LeftControl, false);
    EXPECT_TRUE(Pose::of(a) == before);
}

TEST_F(DragModifiers, LeftControlTurnsARotationInWholeSteps) {
    SceneObject& a = cube("A", Vec3(0));
    select(GizmoMode::Rotate, {&a});
    const Vec3 handle = worldOf(g.yRot, Vec3(0.9f, 0, 0));
    auto turnedBy = [&](float degrees) {
        return math::approxEqual(a.transform().rotation(),
                                 math::angleAxis(-degrees, Vec3(0, 1, 0)));
    };
    press(handle);
    by(Vec2(7, 0));
    EXPECT_TRUE(turnedBy(7));
    key(KeyCode::LeftControl, true);  // 7 degrees are nearer 0 than 15
    EXPECT_TRUE(turnedBy(0));
    by(Vec2(16, 0));  // 23 degrees: 30
    EXPECT_TRUE(turnedBy(30));
    by(Vec2(-5, 0));  // 18 degrees: 15
    EXPECT_TRUE(turnedBy(15));
    key(KeyCode::LeftControl, false);
    EXPECT_TRUE(turnedBy(18));
    key(KeyCode::LeftControl, true);
    by(Vec2(26, 0));  // 44 degrees: 45
    button(false);
    key(KeyCode::LeftControl, false);
    EXPECT_TRUE(turnedBy(45));

    // Left Control + Z still undoes the snapped rotation.
    key(KeyCode::LeftControl, true);
    tapKey(KeyCode::Z);
    key(KeyCode::LeftControl, false);
    EXPECT_TRUE(turnedBy(0));
}

TEST_F(DragModifiers, LeftControlAtAMovesReleaseLeavesItOffTheGrid) {
    const Vec3 start(0.3f, 0.1f, 0.6f);
    SceneObject& a = cube("A", start);
    select(GizmoMode::Move, {&a});
    press(along(g.xArrow));
    by(Vec2(37, 0));
    key(KeyCode::LeftControl, true);
    const Vec3 dragged = a.transform().position();
    ASSERT_NE(dragged.x * 4, std::round(dragged.x * 4));
    button(false);
    key(KeyCode::LeftControl, false);
    EXPECT_EQ(a.transform().position(), dragged);
    EXPECT_EQ(g.history()->undoCount(), 1u);

    // Without it the same kind of drag lands on the grid.
    press(along(g.xArrow));
    by(Vec2(37, 0));
    button(false);
    const Vec3 snapped = a.transform().position();
    EXPECT_FLOAT_EQ(snapped.x * 4, std::round(snapped.x * 4));
    EXPECT_EQ(snapped.y, start.y);
}

TEST(DragReadout, ReadsMetresGridStepsDegreesAndFactors) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {moveReadout(Vec3(0.5124f, -0.0004f, -0.25f), 0),
         "\u0394x +0.512  \u0394y 0.000  \u0394z \u22120.250 m"},
        // Grid steps: a way that is a float's breath off a whole step reads as the step.
        {moveReadout(Vec3(0.4999999f, 0, -0.75f), 0.25f),
         "\u0394x +2  \u0394y 0  \u0394z \u22123  \u00d7 0.25 m"},
        {rotateReadout('Y', -15), "Y \u221215.0\u00b0"},
        {rotateReadout('X', 0.04f), "X 0.0\u00b0"},
        {scaleReadout(1.5f), "\u00d7 1.50"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST_F(DragModifiers, TheLabelReadsOutTheDragBesideTheGizmoAndOnlyDuringIt) {
    SceneObject& panel = engine.createObject("Label");
    auto& rect = panel.addComponent<ui::RectTransform>();
    rect.sizeDelta = Vec2(200, 30);
    ui::Text& text = engine.createObject("Numbers", &panel.transform()).addComponent<ui::Text>();
    g.label = Ref<SceneObject>(&panel);
    SceneObject& a = cube("A", Vec3(0));
    select(GizmoMode::Move, {&a});
    EXPECT_FALSE(panel.activeSelf());

    press(along(g.xArrow));
    by(Vec2(60, 0));
    ASSERT_TRUE(panel.activeSelf());
    const float x = a.transform().position().x;
    const int steps = int(std::round(x * 4));  // where the release will leave it
    ASSERT_GT(steps, 0);
    EXPECT_EQ(text.text,
              "\u0394x +" + std::to_string(steps) + "  \u0394y 0  \u0394z 0  \u00d7 0.25 m");
    // Beside the gizmo: the panel's lower left corner up and right of its centre on screen.
    const Vec2 gizmo = screenOf(g.transform().position());
    const Vec2 corner = rect.anchoredPosition - rect.sizeDelta * rect.pivot;
    EXPECT_GT(corner.x, gizmo.x);
    EXPECT_GT(corner.y, gizmo.y);
    EXPECT_LT(glm::distance(corner, gizmo), 100);
    key(KeyCode::LeftControl, true);  // no grid: metres
    char metres[16];
    std::snprintf(metres, sizeof metres, "%.3f", double(a.transform().position().x));
    EXPECT_EQ(text.text, "\u0394x +" + std::string(metres) + "  \u0394y 0.000  \u0394z 0.000 m");
    key(KeyCode::LeftControl, false);
    button(false);
    EXPECT_FALSE(panel.activeSelf());

    // A cancel hides it at once.
    press(along(g.xArrow));
    by(Vec2(30, 0));
    ASSERT_TRUE(panel.activeSelf());
    tapKey(KeyCode::Escape);
    EXPECT_FALSE(panel.activeSelf());
    button(false);

    g.type = GizmoMode::Scale;
    g.scales = true;
    g.localControl = true;
    frame(2);
    press(worldOf(g.middleScale, Vec3(0)));
    by(Vec2(25, 0));  // 25 px: half a unit on a unit scale
    EXPECT_EQ(text.text, "\u00d7 1.50");
    button(false);
}

TEST_F(DragModifiers, EachPivotTurnsAndScalesThreeObjectsAboutItsOwnPoint) {
    // Selected in the order c, a, b: b is the active object, though not the last found.
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    SceneObject& b = cube("B", Vec3(1, 0, 0));
    SceneObject& c = cube("C", Vec3(2, 0, 1));
    SceneObject* objects[] = {&a, &b, &c};
    const Vec3 starts[] = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(2, 0, 1)};
    const Vec3 median(1, 0, 0.25f);  // (1, 0, 1/3) on the 0.25 grid
    struct Case {
        Pivot pivot;
        bool origins;  // about each object's own origin
        Vec3 point;    // otherwise about this point
    };
    const Case cases[] = {{Pivot::MedianPoint, false, median},
                          {Pivot::IndividualOrigins, true, Vec3(0)},
                          {Pivot::ActiveObject, false, starts[1]}};
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.pivot));
        for (int i = 0; i < 3; ++i) {
            objects[i]->transform().setPosition(starts[i]);
            objects[i]->transform().setLocalRotation(math::identity());
            objects[i]->transform().setLocalScale(Vec3(1));
            sel(*objects[i]).selected = false;
        }
        g.pivot = k.pivot;
        g.localControl = false;
        g.type = GizmoMode::Rotate;
        frame();
        for (SceneObject* o : {&c, &a, &b}) {
            sel(*o).selected = true;
            frame();
        }
        frame();
        ASSERT_EQ(g.activeObject(), &b);
        EXPECT_EQ(g.transform().position(), k.origins ? median : k.point);

        // A quarter turn about y (the y ring turns about minus y, a pixel a degree).
        drag(worldOf(g.yRot, Vec3(0.9f, 0, 0)), Vec2(90, 0));
        const Quat turn = math::angleAxis(-90, Vec3(0, 1, 0));
        for (int i = 0; i < 3; ++i) {
            const Vec3 centre = k.origins ? starts[i] : k.point;
            const Vec3 expected = snap(centre + turn * (starts[i] - centre), 4);
            EXPECT_NEAR(glm::distance(objects[i]->transform().position(), expected), 0, 1e-4f)
                << objects[i]->name();
            EXPECT_TRUE(math::approxEqual(objects[i]->transform().rotation(), turn));
        }

        // Local scale by one unit (50 px): sizes double, and the objects spread about the
        // pivot point, or stay where they are about their own origins.
        for (int i = 0; i < 3; ++i) objects[i]->transform().setLocalRotation(math::identity());
        for (int i = 0; i < 3; ++i) objects[i]->transform().setPosition(starts[i]);
        g.type = GizmoMode::Scale;
        g.scales = true;
        g.localControl = true;
        frame(2);
        const Vec3 pivotPoint = g.transform().position();
        drag(worldOf(g.middleScale, Vec3(0)), Vec2(50, 0));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(objects[i]->name());
            EXPECT_NEAR(objects[i]->transform().localScale().x, 2, 1e-4f);
            const float before = glm::distance(starts[i], pivotPoint);
            const float after = glm::distance(objects[i]->transform().position(), pivotPoint);
            if (k.origins) {
                EXPECT_EQ(objects[i]->transform().position(), starts[i]);
            } else if (before > 0.01f) {
                EXPECT_GT(after, before + 0.5f);
            } else {
                EXPECT_NEAR(after, 0, 1e-4f);  // the active object itself stays
            }
        }
        g.scales = false;
    }
}

TEST_F(DragModifiers, PCyclesThePivotAndTheLabelNamesIt) {
    SceneObject& panel = engine.createObject("Label");
    panel.addComponent<ui::RectTransform>();
    ui::Text& text = engine.createObject("Numbers", &panel.transform()).addComponent<ui::Text>();
    g.label = Ref<SceneObject>(&panel);
    SceneObject& a = cube("A", Vec3(0));
    select(GizmoMode::Rotate, {&a});
    tapKey(KeyCode::P);
    EXPECT_EQ(g.pivot, Pivot::IndividualOrigins);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(text.text, "pivot: individual origins");
    frame(120);  // two seconds later it is gone
    EXPECT_FALSE(panel.activeSelf());

    // A rotate drag's readout names a pivot other than the median point.
    press(worldOf(g.yRot, Vec3(0.9f, 0, 0)));
    by(Vec2(10, 0));
    EXPECT_EQ(text.text, "Y \u221210.0\u00b0  (individual origins)");
    tapKey(KeyCode::P);  // not during a drag
    EXPECT_EQ(g.pivot, Pivot::IndividualOrigins);
    button(false);
    tapKey(KeyCode::P);
    tapKey(KeyCode::P);
    EXPECT_EQ(g.pivot, Pivot::MedianPoint);
}

}  // namespace
}  // namespace hw::gizmo::test
