// Window manipulation: carrying the window with the camera, attaching it to the camera,
// turning it with the gizmo and resizing it by a corner; the press that starts a mode never
// ends it, each mode's ending condition, and two modes running at once.
#include "window_scene.h"

#include "placement/test_room.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

#include <cmath>
#include <string>

namespace hw::windows::test {
namespace {

using ManipulationTest = WindowScene;

TEST_F(ManipulationTest, MoveCarriesTheWindowUntilTheNextPress) {
    WindowController& w = makeGizmoWindow();
    Transform& window = w.transform();

    press(true);  // a press already down when the mode starts belongs to what started it
    frames();
    w.MoveWindow();
    EXPECT_FALSE(isOn(w.moveButton));
    frames();
    EXPECT_EQ(window.parent(), camera);

    press(false);
    turnCamera(90);
    frames();
    expectNear(window.position(), Vec3(2, 0, 0));
    EXPECT_TRUE(math::approxEqual(window.rotation(), camera->rotation()));
    EXPECT_GE(engine.log().count("is fixed"), 3u);

    press(true);  // the first new press leaves the window where it is
    frames();
    EXPECT_EQ(window.parent(), nullptr);
    EXPECT_TRUE(isOn(w.moveButton));
    press(false);
    turnCamera(0);
    frames();
    expectNear(window.position(), Vec3(2, 0, 0));

    const std::size_t logged = engine.log().count("is fixed");
    frames(3);
    EXPECT_EQ(engine.log().count("is fixed"), logged);
}

TEST_F(ManipulationTest, CameraAttachKeepsTheOffsetUntilTheSecondButtonPress) {
    WindowController& w = makeGizmoWindow();
    Transform& window = w.transform();

    press(true);
    frames();
    w.PinToRealWindow();
    frames();
    EXPECT_FALSE(isOn(w.pinToRealButton));  // the starting press does not give it back
    press(false);
    turnCamera(-90);
    frames();
    expectNear(window.position(), Vec3(-2, 0, 0));
    EXPECT_FALSE(isOn(w.pinToRealButton));

    pressAndRelease();  // any later press gives the button back; the mode stays on
    EXPECT_TRUE(isOn(w.pinToRealButton));
    EXPECT_EQ(window.parent(), camera);

    w.PinToRealWindow();  // released at once, where it is
    EXPECT_EQ(window.parent(), nullptr);
    expectNear(window.position(), Vec3(-2, 0, 0));
    turnCamera(0);
    frames(2);
    expectNear(window.position(), Vec3(-2, 0, 0));
}

TEST_F(ManipulationTest, RotateTurnsSteadilyWhileTheDragIsHeldAwayFromItsStart) {
    WindowController& w = makeGizmoWindow();
    Transform& window = w.transform();
    w.RotateWindow();
    EXPECT_TRUE(w.gizmo->activeSelf());
    EXPECT_TRUE(w.xRot->activeSelf());

    // The handle at (0.3, 0, 2) m shows at pixel (844.10, 1170.5) of the 1080 x 2341 screen
    // (60 degrees of vertical field of view: 1170.5 / tan 30 = 2027.4 px per unit of x / z).
    const Vec2 onHandle = screenPointOf(w.xRot->transform().position());
    EXPECT_NEAR(onHandle.x, 844.10f, 0.05f);
    EXPECT_NEAR(onHandle.y, 1170.5f, 0.05f);
    pointerAt(onHandle);
    frames();
    ASSERT_EQ(w.selected, w.xRot);
    EXPECT_EQ(w.xRot->getComponent<render::MeshRenderer>()->sharedMaterial().get(), select.get());

    press(true);
    frames();
    EXPECT_EQ(engine.log().count("StartRotating"), 1u);
    EXPECT_NEAR(angleOf(window), 0, 1e-3f);

    pointerAt(onHandle + Vec2(0, 400));
    frames();
    // 400 px up: the normalised pointer's y goes from 1170.5 / 1443.1 = 0.81109 to
    // 1570.5 / 1783.0 = 0.88083, so each frame turns 10 x 0.06974 = 0.6974 degrees.
    const float perFrame = angleOf(window);
    // (Read back from a float quaternion, an angle this small is good to about 0.003 degrees.)
    EXPECT_NEAR(perFrame, 0.6974f, 5e-3f);
    frames();  // held still: the same turn again
    EXPECT_NEAR(angleOf(window), 2 * perFrame, 2e-2f);
    expectNear(window.position(), Vec3(0, 0, 2));
    EXPECT_EQ(engine.log().count("StartRotating"), 1u);

    w.RotateWindow();
    frames();
    const float stopped = angleOf(window);
    frames(2);
    EXPECT_FLOAT_EQ(angleOf(window), stopped);
    EXPECT_FALSE(w.gizmo->activeSelf());
    EXPECT_EQ(w.selected, w.xRot);  // a handle highlighted at the end stays highlighted
}

TEST_F(ManipulationTest, RotateOnATouchScreenPicksTheRingUnderTheFingerAsItLands) {
    WindowController& w = makeGizmoWindow();
    Transform& window = w.transform();
    w.RotateWindow();
    pointerAt(Vec2(5, 5));  // no hover before the finger lands
    frames();
    EXPECT_FALSE(w.selected);

    const Vec2 onHandle = screenPointOf(w.xRot->transform().position());
    pointerAt(onHandle);
    press(true);
    frames();
    EXPECT_EQ(w.selected, w.xRot);
    EXPECT_EQ(engine.log().count("StartRotating"), 1u);
    pointerAt(onHandle + Vec2(0, 400));
    frames();
    EXPECT_GT(angleOf(window), 0.1f);

    // A finger landing off the rings picks nothing and turns nothing, even sliding onto one.
    press(false);
    pointerAt(Vec2(5, 5));
    frames();
    const float turned = angleOf(window);
    press(true);
    frames();
    pointerAt(screenPointOf(w.yRot->transform().position()));
    frames(2);
    EXPECT_FALSE(w.selected);
    EXPECT_FLOAT_EQ(angleOf(window), turned);
}

TEST_F(ManipulationTest, RotatePicksHandlesWhileThePointerIsUp) {
    WindowController& w = makeGizmoWindow();
    press(true);  // held at the start: the mode runs, nothing turns
    frames();
    w.RotateWindow();
    pointerAt(screenPointOf(w.yRot->transform().position()));
    frames(2);
    EXPECT_TRUE(w.gizmo->activeSelf());
    EXPECT_NEAR(angleOf(w.transform()), 0, 1e-4f);

    press(false);
    frames();
    EXPECT_EQ(w.selected, w.yRot);
    pointerAt(screenPointOf(w.zRot->transform().position()));
    frames();
    EXPECT_EQ(w.selected, w.zRot);
    EXPECT_EQ(w.yRot->getComponent<render::MeshRenderer>()->sharedMaterial().get(),
              w.yRot->getComponent<render::MeshRenderer>()->material().get());
    EXPECT_NE(w.yRot->getComponent<render::MeshRenderer>()->sharedMaterial().get(), select.get());
    pointerAt(Vec2(5, 5));  // nothing there
    frames();
    EXPECT_FALSE(w.selected);
}

class ResizeTest : public WindowScene {
protected:
    void SetUp() override {
        w = &makeGizmoWindow();
        w->EnableResize();
        a = w->cornerButtons[0];
        b = w->cornerButtons[1];
    }
    void touch(TouchPhase phase, const Vec3& worldPoint) {
        engine.input().queueTouch(0, phase, screenPointOf(worldPoint));
        frames();
    }
    WindowController* w = nullptr;
    Ref<ui::Button> a, b;
};

TEST_F(ResizeTest, CornersToggleWithTheResizeButton) {
    EXPECT_TRUE(w->corners->activeSelf());
    w->EnableResize();
    EXPECT_FALSE(w->corners->activeSelf());
}

TEST_F(ResizeTest, ATouchOnTheCornerKeepsTheSizeAndTheCornerFollowsTheFinger) {
    const Vec3 pivot = b->transform().position();
    const float span = glm::distance(a->transform().position(), pivot);  // 1.166 m at scale 1
    touch(TouchPhase::Began, a->transform().position());
    w->ResizeWindow(a);  // the pointer-down of corner a
    EXPECT_FALSE(isOn(a));
    EXPECT_NEAR(w->transform().localScale().x, 1, 1e-3f);
    expectNear(b->transform().position(), pivot);
    EXPECT_EQ(engine.log().countContaining("Distance 1"), 1u);

    // Dragged along the diagonal, the corner stays under the finger.
    const Vec3 q = pivot + (a->transform().position() - pivot) * 0.6f;
    touch(TouchPhase::Moved, q);
    EXPECT_NEAR(w->transform().localScale().x, 0.6f, 1e-3f);
    expectNear(a->transform().position(), q, 1e-3f);
    expectNear(b->transform().position(), pivot);

    // Absolute, not relative: a point 0.25 m away gives 0.25 / span whatever the scale was.
    touch(TouchPhase::Moved, Vec3(0.5f, -0.05f, 2));
    EXPECT_NEAR(w->transform().localScale().x, 0.25f / span, 1e-3f);
    expectNear(b->transform().position(), pivot);

    touch(TouchPhase::Ended, Vec3(0.5f, -0.05f, 2));
    EXPECT_TRUE(isOn(a));
    const Vec3 scale = w->transform().localScale();
    touch(TouchPhase::Began, Vec3(0, 0, 2));
    EXPECT_EQ(w->transform().localScale(), scale);
}

TEST_F(ResizeTest, OnlyALiftedFingerEndsTheDrag) {
    press(true);
    frames();
    w->ResizeWindow(a);
    press(false);  // a mouse release is not the end of a touch
    frames(2);
    EXPECT_FALSE(isOn(a));
    const std::size_t steps = engine.log().countContaining("Distance ");
    frames();
    EXPECT_EQ(engine.log().countContaining("Distance "), steps + 1);
}

TEST_F(ResizeTest, ASecondCornerEndsTheFirstAndGivesItsButtonBack) {
    touch(TouchPhase::Began, Vec3(0.2f, 0.1f, 2));
    w->ResizeWindow(a);
    touch(TouchPhase::Moved, Vec3(0.1f, 0.1f, 2));
    w->ResizeWindow(b);  // clears the mode; b's drag does not start
    frames();
    EXPECT_TRUE(isOn(a));
    EXPECT_TRUE(isOn(b));
    const std::size_t steps = engine.log().countContaining("Distance ");
    frames(2);
    EXPECT_EQ(engine.log().countContaining("Distance "), steps);

    w->ResizeWindow(b);  // the next press on a corner starts again
    EXPECT_FALSE(isOn(b));
}

TEST_F(ResizeTest, ARayAlongThePlaneChangesNothing) {
    // A window turned edge-on to the camera: the pointer ray never meets its plane.
    w->transform().setRotation(math::euler(0, 90, 0));
    w->transform().setPosition(Vec3(0, 0, 2));
    touch(TouchPhase::Began, Vec3(0.1f, 0.1f, 2));
    const Vec3 scale = w->transform().localScale();
    w->ResizeWindow(a);
    frames();
    EXPECT_EQ(w->transform().localScale(), scale);
}

class PinTest : public WindowScene {
protected:
    void SetUp() override {
        room = placement::test::installTestRoom(engine, *gm, *view, environment());
        w = &makeGizmoWindow();
        for (int i = 0; i < 120 && room.planeManager->trackables().empty(); ++i) frames();
        ASSERT_FALSE(room.planeManager->trackables().empty());
        lookDown(0);
    }
    virtual ar::Environment environment() const { return placement::test::testEnvironment(); }
    // The camera 45 degrees down, turned by `yaw`: the screen centre sees the floor 1.4 m
    // ahead along that direction.
    void lookDown(float yaw) { camera->setRotation(math::euler(45, yaw, 0)); }
    Vec3 floorAhead(float yaw) const {
        return Vec3(1.4f * std::sin(yaw * math::kDeg2Rad), -1.4f,
                    1.4f * std::cos(yaw * math::kDeg2Rad));
    }
    // Where a window standing on the floor at that point has its root: its lowest part, the
    // keyboard hanging under the page (0.225 + 0.25 scope and a 1 cm gap), on the floor.
    Vec3 standingAt(const Vec3& floorPoint) const {
        return floorPoint + Vec3(0, 0.475f * w->scope + 0.01f, 0);
    }

    placement::test::TestRoom room;
    WindowController* w = nullptr;
};

TEST_F(PinTest, FollowsTheSurfaceUnderTheScreenCentreUntilTheNextPress) {
    Transform& window = w->transform();
    press(true);
    frames();
    w->PinWindow();  // at once onto the floor, upright, facing the camera's way
    expectNear(window.position(), standingAt(floorAhead(0)), 1e-3f);
    EXPECT_TRUE(math::approxEqual(window.rotation(), math::identity()));
    EXPECT_FALSE(isOn(w->pinButton));
    frames();
    press(false);
    lookDown(30);
    frames();
    expectNear(window.position(), standingAt(floorAhead(30)), 1e-3f);
    EXPECT_TRUE(math::approxEqual(window.rotation(), math::euler(0, 30, 0)));

    press(true);  // ends the mode with the window on the last hit
    frames();
    EXPECT_TRUE(isOn(w->pinButton));
    press(false);
    lookDown(-30);
    frames(2);
    expectNear(window.position(), standingAt(floorAhead(30)), 1e-3f);
}

TEST_F(PinTest, OnTheFloorTheWindowStandsWithItsLowerEdgeOnIt) {
    // A 1 x 3 m panel centred on the window root: its lower edge, 1.5 m below the root, is
    // lower than the page and the keyboard.
    SceneObject& canvas = engine.createObject("Canvas", &w->transform());
    canvas.addComponent<ui::Canvas>();
    SceneObject& panel = engine.createObject("Panel", &canvas.transform());
    panel.addComponent<ui::Image>().rectTransform().sizeDelta = {1, 3};
    w->PinWindow();
    expectNear(w->transform().position(), floorAhead(0) + Vec3(0, 1.5f, 0), 1e-3f);
    EXPECT_NEAR(w->transform().up().y, 1, 1e-4f);
}

TEST_F(PinTest, NoSurfaceUnderTheCentreLeavesTheWindowWhereItIs) {
    camera->setRotation(math::euler(-30, 0, 0));  // looking up: nothing there
    w->PinWindow();
    frames(3);
    expectNear(w->transform().position(), Vec3(0, 0, 2));
    EXPECT_FALSE(isOn(w->pinButton));
}

// A floor whose boundary crosses itself (a bow tie): only its two lobes count as inside.
class CrossedFloorPinTest : public PinTest {
protected:
    ar::Environment environment() const override {
        ar::Environment env = placement::test::testEnvironment();
        env.planes[0].boundary = {{-3, -3}, {3, 3}, {3, -3}, {-3, 3}};
        return env;
    }
};

TEST_F(CrossedFloorPinTest, PinsOnlyInsideTheLobes) {
    w->PinWindow();  // straight ahead lies between the lobes
    frames(2);
    expectNear(w->transform().position(), Vec3(0, 0, 2));
    lookDown(60);  // into the right lobe
    frames();
    expectNear(w->transform().position(), standingAt(floorAhead(60)), 1e-3f);
}

// A wall 3 m ahead of the camera, facing it.
class WallPinTest : public PinTest {
protected:
    ar::Environment environment() const override {
        ar::Environment env = placement::test::testEnvironment();
        ar::PlaneSpec wall;
        wall.name = "Wall";
        wall.pose.position = Vec3(0, 0, 3);
        wall.pose.rotation = math::euler(-90, 0, 0);  // its normal points back at the camera
        wall.boundary = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
        wall.detectAt = 0.1f;
        env.planes.push_back(wall);
        return env;
    }
};

TEST_F(WallPinTest, OnAWallTheWindowLiesFlatAgainstItFacingOut) {
    ASSERT_NEAR(environment().planes.back().pose.up().z, -1, 1e-4f);
    camera->setRotation(
        math::euler(0, 10, 0));  // slightly turned: the wall decides, not the camera
    w->PinWindow();
    const Vec3 hit = w->transform().position();
    EXPECT_NEAR(hit.z, 3 - 0.01f, 1e-3f);
    EXPECT_TRUE(math::approxEqual(w->transform().rotation(), math::identity()));
}

TEST_F(PinTest, MoveAndPinAtOnceBothWriteThePoseEveryFrame) {
    w->MoveWindow();
    w->PinWindow();
    lookDown(20);
    frames();
    // Move made the camera the parent and turned the window; the pin, later in the frame,
    // put it on the floor.
    EXPECT_EQ(w->transform().parent(), camera);
    expectNear(w->transform().position(), standingAt(floorAhead(20)), 1e-3f);
    EXPECT_TRUE(math::approxEqual(w->transform().rotation(), math::euler(0, 20, 0)));
    EXPECT_GE(engine.log().count("is fixed"), 2u);

    press(true);  // one press ends both
    frames();
    EXPECT_EQ(w->transform().parent(), nullptr);
    EXPECT_TRUE(isOn(w->moveButton));
    EXPECT_TRUE(isOn(w->pinButton));
}

}  // namespace
}  // namespace hw::windows::test
