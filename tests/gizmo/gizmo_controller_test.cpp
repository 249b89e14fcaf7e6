// The gizmo's frame: selection, handle hover and grab, the move drag, snapping on release,
// layout and size, and the bad scene set-ups it survives.

#include "gizmo_fixture.h"
#include "platform/io/state_dump.h"
#include "platform/physics/rigidbody.h"

#include <cmath>

namespace hw::gizmo::test {
namespace {

// Plays pointer and key input through the GizmoScene helpers, which run a frame after each change,
// and reads back the gizmo's state and the cubes' transforms. Most tests set `selected` directly
// and run a frame so that the gizmo gathers the selection before a handle is aimed at. A drag then
// hovers, presses, moves in steps and releases, and the snapping shows only after the release.
// Tests that measure exact axes or sizes set gridSnap to 0 first, so that rounding does not hide
// an error.
class GizmoController : public GizmoScene {};

TEST_F(GizmoController, SitsAtTheSnappedCentreOfTheSelection) {
    gizmoScript& g = makeGizmo();
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    SceneObject& b = cube("B", Vec3(1, 0, 0));
    sel(a).selected = sel(b).selected = true;
    frame();
    ASSERT_EQ(g.control().size(), 2u);
    EXPECT_EQ(g.transform().position(), Vec3(0.5f, 0, 0));
    EXPECT_TRUE(g.xArrow->activeSelf());
    EXPECT_FALSE(g.xRot->activeSelf());
    g.type = static_cast<GizmoMode>(7);  // no mode: no handles
    frame();
    EXPECT_FALSE(g.xArrow->activeSelf());
    EXPECT_FALSE(g.xScale->activeSelf());
}

TEST_F(GizmoController, SceneFilesGiveTheModeAsItsNumber) {
    gizmoScript& g = makeGizmo();
    io::setField(g, "mode", io::Json(2));
    EXPECT_EQ(g.type, GizmoMode::Scale);
    EXPECT_EQ(io::getField(g, "mode"), io::Json(2));
    io::setField(g, "mode", io::Json(7));
    EXPECT_EQ(io::getField(g, "mode"), io::Json(7));
    try {
        io::setField(g, "mode", io::Json("Scale"));
        ADD_FAILURE() << "a name was taken for the mode";
    } catch (const io::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("a number (GizmoMode)"), std::string::npos)
            << e.what();
    }
}

TEST_F(GizmoController, ArrowDragMovesTheSelectionKeepingItsDistanceAndSnapsOnRelease) {
    gizmoScript& g = makeGizmo();
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    SceneObject& b = cube("B", Vec3(1, 0, 0));
    sel(a).selected = sel(b).selected = true;
    frame();
    // The pointer also moves 40 pixels vertically, so the y and z checks below prove that the drag
    // is held to the arrow's axis.
    drag(along(g.xArrow), Vec2(80, 40), 4);
    const Vec3 pa = a.transform().position(), pb = b.transform().position();
    EXPECT_GT(pa.x, 0.5f);
    // Both cubes start on the grid one unit apart, so neither the drag nor the snap may change
    // their spacing.
    EXPECT_FLOAT_EQ(pb.x - pa.x, 1);
    EXPECT_EQ(pa.y, 0);  // the arrow moves along x only
    EXPECT_EQ(pa.z, 0);
    EXPECT_FLOAT_EQ(pa.x * 4, std::round(pa.x * 4));  // on the 0.25 grid
    EXPECT_FALSE(g.selected);                         // hover resumed, the pointer left the handle
}

TEST_F(GizmoController, OnlyTheAxesADragMovedSnapOnRelease) {
    gizmoScript& g = makeGizmo();
    const Vec3 start(0.3f, 0.1f, 0.6f);  // off the 0.25 grid on every axis
    SceneObject& a = cube("A", start);
    sel(a).selected = true;
    frame();
    // A press and release on a handle that moves nothing snaps nothing and records nothing.
    drag(along(g.xArrow), Vec2(0), 1);
    EXPECT_EQ(a.transform().position(), start);
    EXPECT_EQ(g.history()->undoCount(), 0u);

    // An arrow drag snaps its own axis and leaves the others exactly as they were.
    drag(along(g.xArrow), Vec2(80, 0), 2);
    Vec3 p = a.transform().position();
    EXPECT_GT(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.x * 4, std::round(p.x * 4));
    EXPECT_EQ(p.y, start.y);
    EXPECT_EQ(p.z, start.z);
    EXPECT_EQ(g.history()->undoCount(), 1u);

    // A plane handle snaps its two axes: the y plane keeps the height.
    const Vec2 from = screenOf(worldOf(g.yPlane, Vec3(0)));
    pointTo(from);
    pointTo(from);
    ASSERT_EQ(g.selected, g.yPlane);
    button(true);
    pointTo(from + Vec2(30, 20));
    button(false);
    p = a.transform().position();
    EXPECT_EQ(p.y, start.y);
    EXPECT_NE(p.z, start.z);
    EXPECT_FLOAT_EQ(p.z * 4, std::round(p.z * 4));
}

TEST_F(GizmoController, HandlesPushNoBodyAndThePointerStillFindsThem) {
    gizmoScript& g = makeGizmo();
    // A crate resting on a floor, the gizmo's handles reaching into it once it is selected.
    SceneObject& floor = engine.createObject("Floor");
    floor.transform().setPosition(Vec3(0, -0.55f, 0));
    floor.addComponent<physics::BoxCollider>().setSize(Vec3(10, 0.1f, 10));
    SceneObject& crate = cube("Crate", Vec3(0, 0, 0));
    crate.addComponent<physics::Rigidbody>();
    frame(60);
    const Vec3 rest = crate.transform().position();
    const Quat restRotation = crate.transform().rotation();
    ASSERT_NEAR(rest.y, 0, 0.01f);
    sel(crate).selected = true;
    for (GizmoMode mode : {GizmoMode::Move, GizmoMode::Rotate, GizmoMode::Scale}) {
        g.type = mode;
        frame(90);
        const int number = static_cast<int>(mode);
        EXPECT_LT(glm::distance(crate.transform().position(), rest), 1e-3f) << "mode " << number;
        EXPECT_TRUE(math::approxEqual(crate.transform().rotation(), restRotation)) << number;
    }
    // The pointer finds the handles even where queries leave triggers out by default.
    physics::PhysicsWorld::setUp(engine).queriesHitTriggers = false;
    pointAt(along(g.xScale, 0.8f));
    pointAt(along(g.xScale, 0.8f));
    EXPECT_EQ(g.selected, g.xScale);
}

TEST_F(GizmoController, ASelectingClickDoesNotMoveTheObject) {
    makeGizmo();
    // Deliberately off the grid: a release that snapped would turn x = 0.3 into 0.25 (0.3 x 4 =
    // 1.2, rounded to 1, over 4) and fail the last check.
    SceneObject& a = cube("A", Vec3(0.3f, 0.1f, 0));
    click(Vec3(0.3f, 0.1f, -0.5f));
    ASSERT_TRUE(sel(a).selected);
    frame(2);
    EXPECT_EQ(a.transform().position(), Vec3(0.3f, 0.1f, 0));
}

TEST_F(GizmoController, TheGrabbedHandleStaysWhileTheButtonIsHeld) {
    gizmoScript& g = makeGizmo();
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    sel(a).selected = true;
    frame();
    pointAt(along(g.xArrow));
    // along() reads the handle's current transform, so the second call aims again at wherever the
    // first frame left the arrow.
    pointAt(along(g.xArrow));
    ASSERT_EQ(g.selected, g.xArrow);
    // Materials are compared by address: hovering swaps in the gizmo's `mat`, and the handle's own
    // material must come back once the hover leaves it.
    EXPECT_EQ(g.xArrow->getComponent<render::MeshRenderer>()->sharedMaterial().get(),
              highlightMaterial.get());
    button(true);
    // Two frames over another handle give hovering every chance to switch; the grab must win until
    // the release.
    pointAt(along(g.yArrow));
    pointAt(along(g.yArrow));
    EXPECT_EQ(g.selected, g.xArrow);
    button(false);
    pointAt(along(g.yArrow));
    EXPECT_EQ(g.selected, g.yArrow);  // hover picks what is under the pointer again
    EXPECT_EQ(g.xArrow->getComponent<render::MeshRenderer>()->sharedMaterial().get(),
              handleMaterial.get());
}

TEST_F(GizmoController, APressGrabsTheHandleUnderItNotTheOneHoveredBefore) {
    gizmoScript& g = makeGizmo();
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    sel(a).selected = true;
    frame();
    // The pointer rests on the y arrow; then, as a finger does, it lands on the x arrow and
    // presses in one frame, and drags.
    pointAt(along(g.yArrow));
    pointAt(along(g.yArrow));
    ASSERT_EQ(g.selected, g.yArrow);
    const Vec2 from = screenOf(along(g.xArrow));
    engine.input().queueMousePosition(from);
    button(true);
    pointTo(from + Vec2(60, 0));
    button(false);
    const Vec3 moved = a.transform().position();
    EXPECT_GT(moved.x, 0.2f);
    EXPECT_EQ(moved.y, 0);

    // Landing on empty space grabs nothing, so the press is a click that clears the selection.
    pointAt(along(g.yArrow));
    pointAt(along(g.yArrow));
    ASSERT_EQ(g.selected, g.yArrow);
    engine.input().queueMousePosition(Vec2(20, 20));
    button(true);
    pointTo(Vec2(80, 20));
    button(false);
    EXPECT_FALSE(sel(a).selected);
    EXPECT_EQ(a.transform().position(), moved);
}

TEST_F(GizmoController, LocalControlTakesTheFirstObjectsRotation) {
    gizmoScript& g = makeGizmo();
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    const Quat turn = math::euler(20, 30, 10);
    a.transform().setRotation(turn);
    sel(a).selected = true;
    frame();
    EXPECT_TRUE(math::approxEqual(g.transform().rotation(), math::identity()));
    tapKey(KeyCode::T);
    EXPECT_TRUE(g.localControl);
    EXPECT_TRUE(math::approxEqual(g.transform().rotation(), turn));
    // A local arrow drag moves exactly along the object's own x axis, and the release snaps
    // the way along it to whole steps of the 0.25 grid without leaving the axis.
    drag(along(g.xArrow), Vec2(60, 0), 3);
    const Vec3 moved = glm::inverse(turn) * a.transform().position();
    EXPECT_GT(std::abs(moved.x), 0.2f);
    EXPECT_NEAR(moved.x * 4, std::round(moved.x * 4), 1e-4f);
    EXPECT_NEAR(moved.y, 0, 1e-4f);
    EXPECT_NEAR(moved.z, 0, 1e-4f);
}

// A plane handle moves the selection in its two axes and leaves the third, along world axes
// and, with local control, along the object's own axes.
struct PlaneCase {
    const char* name;
    // A member pointer, because the cases are built before any gizmo exists; the test applies it
    // to its own gizmo.
    Ref<SceneObject> gizmoScript::*handle;
    bool local;
    int stays;  // the axis the handle does not move along
};

class PlaneDrag : public GizmoScene, public ::testing::WithParamInterface<PlaneCase> {};

TEST_P(PlaneDrag, MovesInItsTwoAxesOnly) {
    const PlaneCase& c = GetParam();
    gizmoScript& g = makeGizmo();
    g.gridSnap = 0;
    g.localControl = c.local;
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    // With world axes the turn is the identity, so the same inverse rotation below serves both
    // kinds of case.
    const Quat turn = c.local ? math::euler(20, 30, 10) : math::identity();
    a.transform().setRotation(turn);
    sel(a).selected = true;
    frame(2);  // the second frame lays the handles out by the camera's side in local axes
    const Ref<SceneObject>& handle = g.*c.handle;
    const Vec2 from = screenOf(worldOf(handle, Vec3(0)));
    pointTo(from);
    pointTo(from);
    ASSERT_EQ(g.selected, handle);
    button(true);
    // Both screen components change, so that the drag has a part along each of the plane's two
    // axes.
    pointTo(from + Vec2(30, 20));
    pointTo(from + Vec2(60, 40));
    button(false);
    const Vec3 moved = glm::inverse(turn) * a.transform().position();
    for (int k = 0; k < 3; ++k) {
        if (k == c.stays) {
            EXPECT_NEAR(moved[k], 0, 1e-4f) << "axis " << k;
        } else {
            EXPECT_GT(std::abs(moved[k]), 0.02f) << "axis " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Handles, PlaneDrag,
                         ::testing::Values(PlaneCase{"WorldX", &gizmoScript::xPlane, false, 0},
                                           PlaneCase{"WorldY", &gizmoScript::yPlane, false, 1},
                                           PlaneCase{"WorldZ", &gizmoScript::zPlane, false, 2},
                                           PlaneCase{"LocalX", &gizmoScript::xPlane, true, 0},
                                           PlaneCase{"LocalY", &gizmoScript::yPlane, true, 1},
                                           PlaneCase{"LocalZ", &gizmoScript::zPlane, true, 2}),
                         [](const ::testing::TestParamInfo<PlaneCase>& info) {
                             return info.param.name;
                         });

TEST_F(GizmoController, KeepsItsApparentSize) {
    gizmoScript& g = makeGizmo();
    const Transform& view = camera->transform();
    SceneObject& a = cube("A", view.position() + view.forward() * 15.0f);
    // Snapping could shift the gizmo by up to 0.125 along each axis, enough to break the 1e-4
    // tolerance on its scale.
    g.gridSnap = 0;
    sel(a).selected = true;
    frame(2);
    EXPECT_NEAR(g.transform().localScale().x, 1, 1e-4f);  // 15 m from the camera
    // The scale follows distance / 15, so doubling the distance doubles the scale. The cube stays
    // on the view axis, where distance and depth are equal.
    a.transform().setPosition(view.position() + view.forward() * 30.0f);
    frame(2);
    EXPECT_NEAR(g.transform().localScale().x, 2, 1e-4f);  // 30 m
}

TEST_F(GizmoController, HandlesTurnToTheCameraSideAndALevelCameraCountsAsPlus) {
    camera->transform().setPosition(Vec3(0, 0, -10));
    gizmoScript& g = makeGizmo();
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    sel(a).selected = true;
    frame();
    // The camera at (0, 0, -10): x and y are exactly level, z is on the minus side.
    EXPECT_EQ(g.angl(), Vec3(1, 1, -1));
    EXPECT_TRUE(math::approxEqual(g.zArrow->transform().forward(), Vec3(0, 0, -1)));
    EXPECT_TRUE(math::approxEqual(g.yArrow->transform().forward(), Vec3(0, 1, 0)));
    // The offset of 0.25 takes the sign of each axis: y is +1 x 0.25 and z is -1 x 0.25.
    EXPECT_EQ(g.xPlane->transform().localPosition(), Vec3(0, 0.25f, -0.25f));
}

TEST_F(GizmoController, SnapFactorFollowsTheGridStep) {
    gizmoScript& g = makeGizmo();
    EXPECT_FLOAT_EQ(g.gridSnapb(), 4);
    g.gridSnap = 0;
    frame();
    // A step of 0 has no reciprocal, so the factor falls back to 100000, a step of 0.00001.
    // Otherwise it is 1 / gridSnap, as 1 / 0.25 = 4, and it must return to that afterwards.
    EXPECT_FLOAT_EQ(g.gridSnapb(), 100000);
    g.gridSnap = 0.25f;
    frame();
    EXPECT_FLOAT_EQ(g.gridSnapb(), 4);
}

TEST_F(GizmoController, BadSetUpsAreLoggedAndNothingBreaks) {
    // No handles, no pivot, no tag, no history, no size, no usable grid step.
    SceneObject& root = engine.createObject("Bare");
    gizmoScript& g = root.addComponent<gizmoScript>();
    g.historySize = 0;
    g.scaleS = 0;
    g.gridSnap = 1e30f;
    frame(2);
    const Log& log = engine.log();
    // Two frames have run, so a count of one also proves that the message is not repeated each
    // frame.
    EXPECT_EQ(log.countContaining("not set in the scene: xPlane, yPlane"), 1u);
    EXPECT_EQ(log.countContaining("historySize 0 keeps no history"), 1u);
    EXPECT_EQ(log.countContaining("tagToFind is empty"), 1u);
    EXPECT_EQ(log.countContaining("scaleS 0 cannot size the gizmo"), 1u);
    EXPECT_EQ(log.countContaining("gridSnap 1e+30 is not a grid step"), 1u);
    EXPECT_EQ(g.history(), nullptr);
    // Undo is requested while history() is null, so the shortcut must cope with having no history.
    engine.input().queueKey(KeyCode::LeftControl, true);
    tapKey(KeyCode::Z);
    EXPECT_EQ(g.transform().localScale(), Vec3(1));

    camera->gameObject().setActive(false);
    frame(2);
    EXPECT_EQ(log.countContaining("no main camera; the gizmo waits for one"), 1u);
}

TEST_F(GizmoController, SurvivesASelectedObjectDestroyedMidDrag) {
    gizmoScript& g = makeGizmo();
    SceneObject& a = cube("A", Vec3(0, 0, 0));
    SceneObject& b = cube("B", Vec3(1, 0, 0));
    sel(a).selected = sel(b).selected = true;
    frame();
    const Vec2 from = screenOf(along(g.xArrow));
    pointTo(from);
    pointTo(from);
    button(true);
    // Movement before the destruction makes sure the drag is under way with both cubes in it.
    pointTo(from + Vec2(20, 0));
    // The reference `b` must not be used after this call.
    engine.destroy(b);
    pointTo(from + Vec2(40, 0));
    pointTo(from + Vec2(60, 0));
    button(false);
    frame();
    ASSERT_EQ(g.control().size(), 1u);
    const Vec3 p = a.transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && p.x > 0);
    ASSERT_NE(g.history(), nullptr);
    // The whole drag is one undo step, even though one of its objects vanished before the release.
    EXPECT_EQ(g.history()->undoCount(), 1u);
    g.history()->returnHistory();  // the destroyed object is skipped
    EXPECT_EQ(a.transform().position(), Vec3(0));
}

}  // namespace
}  // namespace hw::gizmo::test
