/*
 * Builds a quiet engine with the physics module and its world, for tests that place collider
 * objects and then advance time. The helpers create an object, set its transform and add a
 * collider; run() then steps the engine.
 */
#pragma once
// A headless engine with a physics world, and helpers that build collider objects.
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/register_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hw::physics::testing {

// Not derived from ::testing::Test, so a suite has to combine it with that class or hold one.
class PhysicsFixture {
public:
    PhysicsFixture() { engine.log().setConsole(false); }

    io::EngineWith<physics::registerModule> engine;
    // Must stay below engine: members are initialised in declaration order, and setUp needs a
    // constructed engine.
    PhysicsWorld& world = PhysicsWorld::setUp(engine);

    SceneObject& object(const std::string& name, const Vec3& position, const Vec3& euler = Vec3(0),
                        const Vec3& scale = Vec3(1)) {
        SceneObject& o = engine.createObject(name);
        o.transform().setLocalPosition(position);
        o.transform().setLocalEulerAngles(euler);
        o.transform().setLocalScale(scale);
        return o;
    }
    // size goes to the collider, and the transform's scale stays 1.
    SceneObject& box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1)) {
        SceneObject& o = object(name, position);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    SceneObject& sphere(const std::string& name, const Vec3& position, float radius = 0.5f) {
        SceneObject& o = object(name, position);
        o.addComponent<SphereCollider>().setRadius(radius);
        return o;
    }
    // Runs frames of 0.02 s, one fixed step each.
    void run(int frames) {
        // For example, run(50) simulates one second.
        for (int i = 0; i < frames; ++i) engine.step(0.02f);
    }
};

}  // namespace hw::physics::testing
