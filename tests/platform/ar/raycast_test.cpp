// Raycasts from the screen against tracked planes.
#include "ar_fixture.h"

namespace hw::ar::testing {
namespace {

// Casts rays, given as screen points or directly as world rays, at a floor and a table that the
// simulated session has already found. SetUp waits until both planes are tracked, so a miss in a
// test comes from the ray, the type filter or the session state and not from late detection. The
// tests then read the shared hit list, whose trackable ids lead back to plane names through the
// tracker.
class RaycastTest : public ARFixture {
protected:
    void SetUp() override {
        startTracking();
        // Floor (at 0.5 s) and table (after 1 s in view) are both found looking at them.
        lookAt(Vec3(0, 1.4f, 0), Vec3(0, 0.7f, 2));
        ASSERT_TRUE(stepUntil([&] { return tracker->planes().size() == 2; }));
    }
    std::vector<ARRaycastHit> hits;
};

TEST_F(RaycastTest, ScreenCentreHitsTheFloorInsideItsPolygonAndMissesOutside) {
    // The floor spans x -1 to 1 and z 1 to 3, so the target is inside it. The ray passes the
    // table's height of 0.7 halfway, at (0.8, 0.7, 1.25), clear of its edge at x 0.4.
    lookAt(Vec3(0.8f, 1.4f, 0), Vec3(0.8f, 0, 2.5f));  // floor, beside the table
    ASSERT_TRUE(raycaster->raycast(screenCentre(), hits, TrackableType::PlaneWithinPolygon));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinPolygon);
    EXPECT_TRUE(math::approxEqual(hits[0].pose.position, Vec3(0.8f, 0, 2.5f)))
        << math::toString(hits[0].pose.position);
    EXPECT_TRUE(math::approxEqual(hits[0].pose.up(), Vec3(0, 1, 0)));
    EXPECT_EQ(tracker->findPlane(hits[0].trackableId)->name, "Floor");

    lookAt(Vec3(0, 1.4f, 0), Vec3(1.5f, 0, 4));  // floor beyond its boundary, beside the table
    EXPECT_FALSE(raycaster->raycast(screenCentre(), hits, TrackableType::PlaneWithinPolygon));
    // A miss must also clear the hit left by the previous cast.
    EXPECT_TRUE(hits.empty());
    ASSERT_TRUE(raycaster->raycast(screenCentre(), hits, TrackableType::AllTypes));
    // The ray also crosses the table's unbounded plane at half the distance, so the floor is the
    // last hit.
    EXPECT_EQ(tracker->findPlane(hits.back().trackableId)->name, "Floor");
    EXPECT_EQ(hits.back().hitType, TrackableType::PlaneWithinInfinity);
}

TEST_F(RaycastTest, HitsAreNearestFirstAndTheListIsReused) {
    lookAt(Vec3(0, 1.4f, 0), Vec3(0, 0.7f, 2));  // the table, with the floor below it
    // Capacity is reserved first, so two hits fit without reallocation and an unchanged data
    // pointer shows that the caller's storage was refilled.
    hits.reserve(8);
    const auto* memory = hits.data();
    ASSERT_TRUE(raycaster->raycast(screenCentre(), hits));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_EQ(tracker->findPlane(hits[0].trackableId)->name, "Table");
    EXPECT_EQ(hits.data(), memory);
}

TEST_F(RaycastTest, BoundsCoverTheRectangleAroundATriangularPolygon) {
    // The table is a triangle (-0.4,-0.3) (0.4,-0.3) (0,0.3): its corner (0.35, 0.25) is in
    // the bounding rectangle only.
    const Ray down{Vec3(0.35f, 2, 2.25f), Vec3(0, -1, 0)};
    // At 0.25 the triangle is only about 0.03 wide on either side of its centre line (0.4 * 0.05 /
    // 0.6), so x = 0.35 passes it and reaches the floor.
    ASSERT_TRUE(raycaster->raycast(down, hits, TrackableType::PlaneWithinPolygon));
    EXPECT_EQ(tracker->findPlane(hits[0].trackableId)->name, "Floor");
    ASSERT_TRUE(raycaster->raycast(down, hits, TrackableType::PlaneWithinBounds));
    EXPECT_EQ(tracker->findPlane(hits[0].trackableId)->name, "Table");
    EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinBounds);
}

TEST_F(RaycastTest, NoHitsFromBehindUpwardsOrWithoutTracking) {
    // This ray does cross the floor at (0, 0, 2), but from its underside.
    EXPECT_FALSE(raycaster->raycast(Ray{Vec3(0, -1, 2), Vec3(0, 1, 0)}, hits));  // from below
    EXPECT_FALSE(raycaster->raycast(Ray{Vec3(0, 2, 2), Vec3(0, 1, 0)}, hits));   // away
    EXPECT_FALSE(raycaster->raycast(Vec2(NAN, 5), hits));
    session->setEnabled(false);
    // The same downward ray would meet both planes if the session were running.
    EXPECT_FALSE(raycaster->raycast(Ray{Vec3(0, 2, 2), Vec3(0, -1, 0)}, hits));
}

TEST_F(RaycastTest, PlanesFollowTheSessionOrigin) {
    origin->transform().setPosition(Vec3(10, 0, 0));
    // The polygon filter matters: the planes' unbounded extent would still be hit at x = 0. No
    // frame runs after the move, so the cast itself must use the origin's current position.
    EXPECT_FALSE(raycaster->raycast(Ray{Vec3(0, 2, 2), Vec3(0, -1, 0)}, hits,
                                    TrackableType::PlaneWithinPolygon));
    ASSERT_TRUE(raycaster->raycast(Ray{Vec3(10, 2, 2), Vec3(0, -1, 0)}, hits,
                                   TrackableType::PlaneWithinPolygon));
    // The table, moved along too, is hit first; the floor is last.
    EXPECT_TRUE(math::approxEqual(hits.back().pose.position, Vec3(10, 0, 2)));
}

}  // namespace
}  // namespace hw::ar::testing
