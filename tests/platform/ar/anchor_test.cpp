// Anchors, world maps and relocalisation: an anchor pinned in one session comes back in a
// later one that starts elsewhere in the room, in that session's coordinates; a map of
// another room is never found; scripted drift moves what the device believes and leaves the
// truth alone.
#include "ar_fixture.h"

namespace hw::ar::testing {
namespace {

const Pose kPinned{Vec3(0.3f, 1.2f, 1.0f), glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0))};

// The map of a first session in the den that pinned kPinned.
WorldMap mapOfFirstSession() {
    ARRig first(dataFile("den.json"));
    first.startTracking();
    first.tracker->addAnchor(kPinned);
    first.step();
    return first.tracker->worldMap();
}

void expectPose(const Pose& actual, const Pose& expected) {
    EXPECT_LT(glm::distance(actual.position, expected.position), 1e-4f)
        << math::toString(actual.position) << " vs " << math::toString(expected.position);
    EXPECT_LT(math::angle(actual.rotation, expected.rotation), 0.01f);
}

TEST(WorldMapTest, HoldsTheRoomAndItsAnchorsInTheRoomsFrame) {
    const WorldMap map = mapOfFirstSession();
    EXPECT_EQ(map.room, "den");
    ASSERT_EQ(map.anchors.size(), 1u);
    expectPose(map.anchors[0].pose, kPinned);  // the first session started at the room's origin
}

struct Relocalization {
    std::string name;
    std::string room;  // the map's
    bool lookAtTheRoom;
    bool found;
};

class RelocalizationTest : public ::testing::TestWithParam<Relocalization> {};

TEST_P(RelocalizationTest, AnchorsComeBackInTheNewSessionsCoordinates) {
    WorldMap map = mapOfFirstSession();
    if (!GetParam().room.empty()) map.room = GetParam().room;
    ARRig second(dataFile("den_turned.json"));
    if (GetParam().lookAtTheRoom) {
        // Towards the floor's middle, which lies behind where the first session started.
        second.lookAt(Vec3(0, 1.4f, 0), Vec3(0, 0, -1.5f));
    } else {
        second.lookAt(Vec3(0, 1.4f, 0), Vec3(0, 3, 1));  // the ceiling, which has no plane
    }
    second.startTracking();
    second.tracker->relocalize(map);
    second.step();
    const TrackableId id = map.anchors[0].id;
    ASSERT_NE(second.tracker->findAnchor(id), nullptr);
    EXPECT_EQ(second.tracker->findAnchor(id)->trackingState, TrackingState::None);
    EXPECT_EQ(second.tracker->trackingState(), TrackingState::Limited);
    EXPECT_EQ(second.tracker->trackingStateReason(), TrackingStateReason::Relocalizing);

    second.step(60);  // a second: twice what the room needs
    EXPECT_EQ(second.tracker->relocalizing(), !GetParam().found);
    if (!GetParam().found) {
        EXPECT_EQ(second.tracker->findAnchor(id)->trackingState, TrackingState::None);
        EXPECT_EQ(second.tracker->trackingStateReason(), TrackingStateReason::Relocalizing);
        return;
    }
    EXPECT_EQ(second.tracker->trackingState(), TrackingState::Tracking);
    const TrackedAnchor& anchor = *second.tracker->findAnchor(id);
    EXPECT_EQ(anchor.trackingState, TrackingState::Tracking);
    // The session started 1.5 m along the room's x, turned 90 degrees to its right.
    const Pose start{Vec3(1.5f, 0, 0), glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0))};
    expectPose(anchor.pose, start.inverse() * kPinned);
    expectPose(anchor.pose,
               Pose{Vec3(-1.0f, 1.2f, -1.2f), glm::angleAxis(glm::radians(-60.0f), Vec3(0, 1, 0))});
    // Saved again, the anchor is where it always was in the room.
    expectPose(second.tracker->worldMap().anchors[0].pose, kPinned);
}

INSTANTIATE_TEST_SUITE_P(Cases, RelocalizationTest,
                         ::testing::Values(Relocalization{"SameRoomInView", "", true, true},
                                           Relocalization{"SameRoomNotSeen", "", false, false},
                                           Relocalization{"AnotherRoom", "kitchen", true, false}),
                         [](const auto& info) { return info.param.name; });

TEST(RelocalizationStop, DropsTheAnchorsNotFound) {
    const WorldMap map = mapOfFirstSession();
    ARRig second(dataFile("den_turned.json"));
    second.startTracking();
    second.tracker->relocalize(map);
    second.step();
    second.tracker->stopRelocalizing();
    second.step();
    EXPECT_TRUE(second.tracker->anchors().empty());
    EXPECT_EQ(second.tracker->trackingState(), TrackingState::Tracking);
    EXPECT_TRUE(second.tracker->worldMap().anchors.empty());
}

class TrackingTroubleTest : public ARFixture {
protected:
    TrackingTroubleTest() : ARFixture(dataFile("den.json")) {}
};

TEST_F(TrackingTroubleTest, DriftMovesWhatTheDeviceBelievesUntilTrackingIsBack) {
    lookAt(Vec3(0, 1.4f, 0), Vec3(0, 0, 1.5f));
    startTracking();
    const TrackableId id = tracker->addAnchor(kPinned);
    std::vector<Pose> reported;
    auto connection = tracker->anchorsChanged.subscribe([&](const AnchorChanges& changes) {
        for (const TrackedAnchor* a : changes.updated) reported.push_back(a->pose);
    });
    ASSERT_TRUE(stepUntil([&] { return tracker->sessionTime() >= 3.5; }));
    EXPECT_EQ(tracker->trackingState(), TrackingState::Limited);
    EXPECT_EQ(tracker->trackingStateReason(), TrackingStateReason::ExcessiveMotion);
    EXPECT_EQ(session->trackingStateReason(), TrackingStateReason::ExcessiveMotion);
    EXPECT_EQ(tracker->findAnchor(id)->trackingState, TrackingState::Limited);
    // Half a second of 0.1 m/s along x.
    EXPECT_NEAR(tracker->findAnchor(id)->pose.position.x, kPinned.position.x + 0.05f, 0.005f);
    ASSERT_FALSE(tracker->planes().empty());
    EXPECT_NEAR(tracker->planes()[0]->pose.position.x, 0.05f, 0.005f);
    expectPose(tracker->worldMap().anchors[0].pose, kPinned);  // the truth is kept

    ASSERT_TRUE(stepUntil([&] { return tracker->sessionTime() >= 4.1; }));
    EXPECT_EQ(tracker->trackingState(), TrackingState::Tracking);
    EXPECT_EQ(tracker->trackingStateReason(), TrackingStateReason::None);
    expectPose(tracker->findAnchor(id)->pose, kPinned);
    EXPECT_NEAR(tracker->planes()[0]->pose.position.x, 0, 1e-5f);
    ASSERT_FALSE(reported.empty());
    expectPose(reported.back(), kPinned);
}

TEST_F(TrackingTroubleTest, AnAnchorRemovedBeforeItWasReportedIsNeverReported) {
    startTracking();
    int added = 0;
    int removed = 0;
    auto connection = tracker->anchorsChanged.subscribe([&](const AnchorChanges& changes) {
        added += int(changes.added.size());
        removed += int(changes.removed.size());
    });
    EXPECT_TRUE(tracker->removeAnchor(tracker->addAnchor(kPinned)));
    EXPECT_FALSE(tracker->removeAnchor(TrackableId{1, 2}));
    step(3);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(removed, 0);
}

}  // namespace
}  // namespace hw::ar::testing
