// Plane detection and plane objects: when planes become tracked, the objects the manager
// makes from its template, their colliders, and their removal on reset.
#include "ar_fixture.h"
#include "platform/physics/primitive_colliders.h"

namespace hw::ar::testing {
namespace {

// Steps a simulated AR session frame by frame and checks the objects the plane manager builds for
// the planes the tracker finds. Each test starts tracking, lets session time pass with the camera
// aimed somewhere, then compares the manager's trackables with what the tracker should have seen.
// planeNamed links a plane's name in the environment to its ARPlane and gives null until that
// object exists, so it also serves as the condition for stepUntil.
class PlaneTest : public ARFixture {
protected:
    ARPlane* planeNamed(const std::string& name) {
        for (ARPlane* p : planeManager->trackables().all()) {
            // The space after the name closes it, so "Floor" matches an object name starting
            // "ARPlane Floor " but not one starting "ARPlane Floor2 ".
            if (p->gameObject().name().find("ARPlane " + name + " ") == 0) return p;
        }
        return nullptr;
    }
};

TEST_F(PlaneTest, APlaneTrackedAtATimeAppearsAsAnObjectTaggedPlane) {
    startTracking();
    EXPECT_EQ(planeManager->trackables().count(), 0u);
    ASSERT_TRUE(stepUntil([&] { return planeNamed("Floor") != nullptr; }));
    // stepUntil stops at the first frame that meets the condition, so the tolerance only has to
    // cover about one frame of 1/60 s.
    EXPECT_NEAR(tracker->sessionTime(), 0.5, 0.02);
    ARPlane& floor = *planeNamed("Floor");
    EXPECT_EQ(floor.gameObject().tag(), "Plane");
    EXPECT_EQ(floor.transform().parent(), &origin->trackablesParent());
    EXPECT_TRUE(math::approxEqual(floor.center(), Vec3(0, 0, 2)));
    EXPECT_EQ(floor.size(), Vec2(2, 2));
    EXPECT_EQ(floor.alignment(), PlaneAlignment::HorizontalUp);
    auto* box = floor.gameObject().getComponent<physics::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The plane's 2 x 2 size goes to the collider's x and z; y is the thickness.
    EXPECT_TRUE(math::approxEqual(box->size(), Vec3(2, ARPlane::kColliderThickness, 2)));
}

TEST_F(PlaneTest, APlaneSeenLongEnoughIsTrackedAndNotOneLookedAwayFrom) {
    startTracking();
    lookAt(Vec3(0, 1.4f, 0), Vec3(0, 1.4f, -5));  // away from the table
    // 120 frames are 2 s, more than the table needs in view, so time spent looking away must not
    // count.
    step(120);
    EXPECT_EQ(planeNamed("Table"), nullptr);
    lookAt(Vec3(0, 1.4f, 0), Vec3(0, 0.7f, 2));
    step(50);  // 0.83 s in view: not yet
    EXPECT_EQ(planeNamed("Table"), nullptr);
    // 50 + 12 = 62 frames, about 1.03 s in view, just past the limit of one second.
    step(12);
    EXPECT_NE(planeNamed("Table"), nullptr);
}

TEST_F(PlaneTest, TheFrameThatFirstReportsAPlaneAlreadyHasItsObject) {
    std::vector<std::size_t> countsAtFrames;
    const Connection connection =
        cameraManager->frameReceived.subscribe([&](const ARCameraFrameEventArgs&) {
            countsAtFrames.push_back(planeManager->trackables().count());
        });
    int addedEvents = 0;
    const Connection connection2 =
        planeManager->planesChanged.subscribe([&](const ARPlanesChangedEventArgs& e) {
            addedEvents += static_cast<int>(e.added.size());
        });
    startTracking();
    stepUntil([&] { return planeManager->trackables().count() > 0; });
    ASSERT_FALSE(countsAtFrames.empty());
    // The last count was taken inside the frame that ended the wait. A 1 here means the plane's
    // object was made before frameReceived was raised; the reverse order would leave 0.
    EXPECT_EQ(countsAtFrames.back(), 1u);
    EXPECT_EQ(addedEvents, 1);
}

TEST_F(PlaneTest, PlaneObjectsAreCopiesOfTheTemplate) {
    SceneObject& templ = engine.createObjectIn(engine.templates(), "Plane Template");
    templ.setTag("Plane");
    templ.setLayer(9);
    templ.addComponent<physics::BoxCollider>();
    planeManager->planePrefab = Ref<SceneObject>(templ);
    startTracking();
    ASSERT_TRUE(stepUntil([&] { return planeNamed("Floor") != nullptr; }, 60));
    SceneObject& copy = planeNamed("Floor")->gameObject();
    EXPECT_NE(&copy, &templ);
    EXPECT_EQ(copy.layer(), 9);
    // The template already has a box collider, so the manager must use the copied one and not add
    // a second.
    EXPECT_EQ(copy.getComponents<physics::BoxCollider>().size(), 1u);
}

TEST_F(PlaneTest, ResetRemovesPlaneObjectsAndDetectsAgain) {
    startTracking();
    ASSERT_TRUE(stepUntil([&] { return planeNamed("Floor") != nullptr; }));
    // Held as a Ref because a plain pointer would dangle after the reset, while a Ref turns false.
    Ref<SceneObject> old(planeNamed("Floor")->gameObject());
    session->reset();
    step(2);
    EXPECT_FALSE(old);
    EXPECT_EQ(planeManager->trackables().count(), 0u);
    EXPECT_TRUE(stepUntil([&] { return planeNamed("Floor") != nullptr; }));
}

TEST_F(PlaneTest, AManagerEnabledLateTakesThePlanesTrackedSoFar) {
    planeManager->setEnabled(false);
    startTracking();
    stepUntil([&] { return !tracker->planes().empty(); });
    EXPECT_EQ(planeManager->trackables().count(), 0u);
    planeManager->setEnabled(true);
    // No step runs after enabling, so setEnabled itself must take in the planes already tracked.
    EXPECT_EQ(planeManager->trackables().count(), tracker->planes().size());
}

TEST_F(PlaneTest, NothingIsDetectedWhilePausedOrFacingTheUser) {
    startTracking();
    cameraManager->setRequestedFacingDirection(CameraFacingDirection::User);
    step(60);
    EXPECT_TRUE(tracker->planes().empty());
    cameraManager->setRequestedFacingDirection(CameraFacingDirection::World);
    // Paused before any step runs with the World request, so no frame can detect a plane between
    // the two halves.
    session->setEnabled(false);
    step(60);
    EXPECT_TRUE(tracker->planes().empty());
}

}  // namespace
}  // namespace hw::ar::testing
