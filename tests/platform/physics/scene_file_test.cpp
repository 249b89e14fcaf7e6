// Physics components read from a scene file.
#include "platform/io/scene_file.h"
#include "physics_fixture.h"

namespace hw::physics {
namespace {

TEST(PhysicsSceneFile, CollidersAndBodiesTakeTheirFields) {
    testing::PhysicsFixture f;
    // The name passed to parse beside the text is the one that errors report. Ball and Walker
    // stand 5 m to either side, clear of the ray cast along z below.
    io::loadScene(f.engine, io::JsonReader::parse(R"({"objects": [
        {"name": "Wall", "tag": "Plane", "transform": {"position": [0, 0, 5]},
         "components": [{"type": "BoxCollider", "size": [4, 4, 0.2], "center": [0, 0, 1]}]},
        {"name": "Ghost", "transform": {"position": [0, 0, 2]},
         "components": [{"type": "SphereCollider", "radius": 0.25, "isTrigger": true}]},
        {"name": "Ball", "transform": {"position": [5, 0, 0]},
         "components": [{"type": "SphereCollider"},
                        {"type": "Rigidbody", "mass": 2, "drag": 0.5, "useGravity": false}]},
        {"name": "Walker", "transform": {"position": [-5, 0, 0]},
         "components": [{"type": "CharacterController", "height": 1.8, "skinWidth": 0.03}]}
    ]})",
                                                  "physics.json"));
    // Ghost is a trigger at z = 2, nearer than the wall, so the default query has to pass through
    // it to reach Wall.
    f.world.queriesHitTriggers = false;
    const auto hit = f.world.raycast(Ray{{}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "Wall");
    EXPECT_NEAR(hit->distance, 5.9f, 2e-3f);  // centre moved 1 forward, 0.1 half depth
    // The same ray, but the argument of this call overrides the world's setting and the nearer
    // trigger is hit.
    EXPECT_TRUE(f.world
                    .raycast(Ray{{}, {0, 0, 1}}, kInfinity, kDefaultRaycastLayers,
                             QueryTriggerInteraction::Collide)
                    ->gameObject()
                    ->name() == "Ghost");
    auto* rb = f.engine.find("Ball")->getComponent<Rigidbody>();
    // 2 and 0.5 are exact in binary and compare with ==, while 1.8 and 0.03 are not and need the
    // float comparison.
    EXPECT_EQ(rb->mass(), 2);
    EXPECT_EQ(rb->drag(), 0.5f);
    EXPECT_FALSE(rb->useGravity());
    auto* cc = f.engine.find("Walker")->getComponent<CharacterController>();
    EXPECT_FLOAT_EQ(cc->height(), 1.8f);
    EXPECT_FLOAT_EQ(cc->skinWidth, 0.03f);
}

TEST(PhysicsSceneFile, BadCapsuleAxisNamesTheField) {
    testing::PhysicsFixture f;
    try {
        io::loadScene(f.engine, io::JsonReader::parse(R"({"objects": [{"name": "C",
            "components": [{"type": "CapsuleCollider", "direction": 3}]}]})",
                                                      "capsule.json"));
        // FAIL records the failure and returns from the test, so with its default behaviour it
        // does not land in the catch below.
        FAIL() << "no error";
    } catch (const std::exception& e) {
        // The message has to name both the file given to parse and the offending field, so that an
        // author can find the mistake.
        const std::string what = e.what();
        EXPECT_NE(what.find("capsule.json"), std::string::npos) << what;
        EXPECT_NE(what.find("direction"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace hw::physics
