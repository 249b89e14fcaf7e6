// Environment files: the shipped room, the camera image built from it, and the error each
// bad file reports.
#include "ar_fixture.h"
#include "platform/io/json_reader.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace hw::ar::testing {
namespace {

// Climbs four folders from the test data to reach the room, so the tests below depend on the
// planes and surfaces in that asset.
const std::filesystem::path kRoom =
    std::filesystem::path(HW_AR_TEST_DATA) / "../../../../assets/environments/room.json";

class RoomTest : public ARFixture {
protected:
    RoomTest() : ARFixture(kRoom) {}
};

// Planes need time in view: after one second (60 steps of 1/60 s) there are none, and both must
// turn up within the next 240 steps, but not before 2.9 s of session time. The wait is for exactly
// two, so a third plane arriving in the same frame would make it fail.
TEST_F(RoomTest, FloorAndTablePlanesAreFoundAfterAFewSecondsOfLookingAtThem) {
    startTracking();
    lookAt(Vec3(0, 1.4f, 0), Vec3(0.4f, 0.74f, 1.8f));  // the table, floor around it
    step(60);
    EXPECT_EQ(planeManager->trackables().count(), 0u);
    ASSERT_TRUE(stepUntil([&] { return planeManager->trackables().count() == 2; }, 240));
    EXPECT_GT(tracker->sessionTime(), 2.9);
    std::vector<std::string> names;
    for (const auto& p : tracker->planes()) names.push_back(p->name);
    // Compares order as well as names, so the floor has to be listed ahead of the table.
    EXPECT_EQ(names, (std::vector<std::string>{"Floor", "Table"}));

    lookAt(Vec3(0, 1.4f, 0), Vec3(0, 1.3f, 4));  // the back wall
    ASSERT_TRUE(stepUntil([&] { return tracker->planes().size() == 3; }, 400));
    // back() is taken to be the newest plane, which holds as long as new planes are appended.
    EXPECT_EQ(tracker->planes().back()->alignment, PlaneAlignment::Vertical);
    // The plane's up axis is its normal. The viewer looks along +z, so the wall's normal points
    // back at them, along -z.
    EXPECT_TRUE(math::approxEqual(tracker->planes().back()->pose.up(), Vec3(0, 0, -1)));
}

// The image has to stay apart from the scene's own objects: its renderers share one reserved
// layer, and it has no colliders that physics queries could hit.
TEST_F(RoomTest, TheRoomIsDrawnAsTheCameraImageWithoutColliders) {
    SceneObject* image = tracker->cameraImageRoot();
    ASSERT_NE(image, nullptr);
    const int layer = tracker->cameraImageLayer();
    EXPECT_EQ(engine.layers().nameToLayer("ARCameraImage"), layer);
    EXPECT_EQ(layer, ARTracker::kCameraImageLayer);
    const auto renderers = image->getComponentsInChildren<render::MeshRenderer>();
    EXPECT_EQ(renderers.size(), tracker->environment().surfaces.size());  // every surface
    for (render::MeshRenderer* r : renderers) EXPECT_EQ(r->gameObject().layer(), layer);
    EXPECT_TRUE(image->getComponentsInChildren<physics::Collider>().empty());
    engine.loadScene("Other");  // the room stays, as the real one would
    // Asks the tracker again rather than reusing `image`, which was fetched before the scene
    // change.
    EXPECT_TRUE(tracker->cameraImageRoot() != nullptr);
}

// `path` is compared exactly and is empty when the document itself is wrong; `fragment` need only
// occur in the message.
struct BadEnvironment {
    std::string name;
    std::string json;
    std::string path;
    std::string fragment;
};

class BadEnvironmentTest : public ::testing::TestWithParam<BadEnvironment> {};

// Parses from memory, so "room.json" is just the label that the error must carry. An exception of
// another type is not caught here, and googletest then reports the test as failed.
TEST_P(BadEnvironmentTest, FailsNamingFilePathAndReason) {
    const BadEnvironment& c = GetParam();
    try {
        Environment::parse(io::JsonReader::parse(c.json, "room.json"));
        // FAIL() returns from the test, so this is reached only when parse() accepted the file.
        FAIL() << "no error";
    } catch (const io::FileError& e) {
        EXPECT_EQ(e.file(), "room.json");
        EXPECT_EQ(e.jsonPath(), c.path);
        EXPECT_NE(e.message().find(c.fragment), std::string::npos) << e.what();
    }
}

// A valid boundary, so that the cases using it fail for their `detect` member alone.
const std::string kSquare = R"("boundary":[[0,0],[1,0],[1,1],[0,1]])";

// A missing member has no path of its own, so NoDetect expects the plane, `planes[0]`, while a bad
// value is named itself, as in `planes[0].detect.at`. FlatCamera sits right on its limit: 180 is
// refused because the angle must stay below it. In CrossedBoundary the edges (0,0)-(1,1) and
// (1,0)-(0,1) meet at (0.5,0.5).
INSTANTIATE_TEST_SUITE_P(
    Cases, BadEnvironmentTest,
    ::testing::Values(
        BadEnvironment{"NotAnObject", "[]", "", "an object"},
        BadEnvironment{"UnknownDeviceField", R"({"device":{"supportAR":true}})", "device.supportAR",
                       "supportAR"},
        BadEnvironment{"NegativeFrames", R"({"device":{"availabilityCheckFrames":-2}})",
                       "device.availabilityCheckFrames", "0 or more"},
        BadEnvironment{"FlatCamera", R"({"device":{"cameraFieldOfView":180}})",
                       "device.cameraFieldOfView", "below 180"},
        BadEnvironment{"EyesWithoutFaces", R"({"device":{"eyeTracking":true}})",
                       "device.eyeTracking", "faceTracking"},
        BadEnvironment{"UnknownShape", R"({"surfaces":[{"shape":"teapot","position":[0,0,0]}]})",
                       "surfaces[0].shape", "\"cube\""},
        BadEnvironment{"FlatSurface", R"({"surfaces":[{"position":[0,0,0],"size":[1,0,1]}]})",
                       "surfaces[0].size", "positive"},
        BadEnvironment{
            "TwoPointBoundary",
            R"({"planes":[{"position":[0,0,0],"boundary":[[0,0],[1,0]],"detect":{"at":1}}]})",
            "planes[0].boundary", "three points"},
        BadEnvironment{
            "CrossedBoundary",
            R"({"planes":[{"position":[0,0,0],"boundary":[[0,0],[1,1],[1,0],[0,1]],"detect":{"at":1}}]})",
            "planes[0].boundary", "crosses itself"},
        BadEnvironment{"NoDetect", R"({"planes":[{"position":[0,0,0],)" + kSquare + "}]}",
                       "planes[0]", "detect"},
        BadEnvironment{"BothDetects",
                       R"({"planes":[{"position":[0,0,0],)" + kSquare +
                           R"(,"detect":{"at":1,"afterInView":2}}]})",
                       "planes[0].detect", "exactly one"},
        BadEnvironment{"NegativeTime",
                       R"({"planes":[{"position":[0,0,0],)" + kSquare + R"(,"detect":{"at":-1}}]})",
                       "planes[0].detect.at", "0 or more"},
        BadEnvironment{"BadTrackingState", R"({"tracking":[{"at":1,"state":"Lost"}]})",
                       "tracking[0].state", "\"Limited\""},
        BadEnvironment{"UnknownReason",
                       R"({"tracking":[{"at":1,"state":"Limited","reason":"Fog"}]})",
                       "tracking[0].reason", "\"ExcessiveMotion\""},
        BadEnvironment{"ReasonWhileTracking",
                       R"({"tracking":[{"at":1,"state":"Tracking","reason":"ExcessiveMotion"}]})",
                       "tracking[0].reason", "only for"},
        BadEnvironment{"DriftWhileTracking",
                       R"({"tracking":[{"at":1,"state":"Tracking","drift":[1,0,0]}]})",
                       "tracking[0]", "\"Limited\""},
        BadEnvironment{"NegativeNoise", R"({"tracking":[{"at":1,"state":"Limited","noise":-0.1}]})",
                       "tracking[0].noise", "0 to 10"},
        BadEnvironment{"EmptyRoom", R"({"room":""})", "room", "not empty"},
        BadEnvironment{"TiltedStart", R"({"start":{"position":[0,0,0],"pitch":10}})", "start.pitch",
                       "pitch"},
        BadEnvironment{"HugeYaw", R"({"start":{"yaw":1e9}})", "start.yaw", "-360 to 360"},
        BadEnvironment{"BothRelocalizeTimes", R"({"relocalize":{"at":1,"afterInView":1}})",
                       "relocalize", "exactly one"}),
    [](const auto& info) { return info.param.name; });

// A file that cannot be opened raises the same error type as one with bad contents, carrying the
// path as it was given.
TEST(EnvironmentFile, AMissingFileNamesIt) {
    try {
        Environment::load("/nonexistent/room.json");
        FAIL();
    } catch (const io::FileError& e) {
        EXPECT_EQ(e.file(), "/nonexistent/room.json");
    }
}

}  // namespace
}  // namespace hw::ar::testing
