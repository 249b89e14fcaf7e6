#pragma once
// A gaze scene for tests: an engine with a 1000 x 1000 screen and a physics world, a main
// camera at the origin looking along +z with a physics raycaster, and an event system whose
// only input module is the gaze module. Objects are boxes with colliders; a GazeRecorder
// (registered as the gaze pointer) writes the gaze pointer calls into the same trace as the
// ui::test::Recorder's events.

#include "gaze/nvr_gaze_input_module.h"
#include "gaze/nvr_gaze_pointer.h"
#include "gaze/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/ui/event_system.h"
#include "platform/ui/physics_raycaster.h"
#include "platform/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hw::gaze::test {

using Trace = std::vector<std::string>;

// A gaze pointer that records its calls as "gaze.Start(<camera>, <object>, <interactive>)".
class GazeRecorder : public NvrGazePointer {
public:
    Trace* trace = nullptr;
    Vec3 lastPoint{0};

    void OnGazeEnabled() override { add("gaze.Enabled"); }
    void OnGazeDisabled() override { add("gaze.Disabled"); }
    void OnGazeStart(Camera* c, SceneObject& o, const Vec3& p, bool interactive) override {
        lastPoint = p;
        add("gaze.Start(" + cam(c) + ", " + o.name() + ", " + (interactive ? "i" : "-") + ")");
    }
    void OnGazeStay(Camera* c, SceneObject& o, const Vec3& p, bool interactive) override {
        lastPoint = p;
        add("gaze.Stay(" + cam(c) + ", " + o.name() + ", " + (interactive ? "i" : "-") + ")");
    }
    void OnGazeExit(Camera* c, SceneObject& o) override {
        add("gaze.Exit(" + cam(c) + ", " + o.name() + ")");
    }
    void OnGazeTriggerStart(Camera* c) override { add("gaze.TriggerStart(" + cam(c) + ")"); }
    void OnGazeTriggerEnd(Camera* c) override { add("gaze.TriggerEnd(" + cam(c) + ")"); }
    void GetPointerRadius(float& inner, float& outer) override { inner = outer = 0; }

private:
    static std::string cam(Camera* c) { return c ? c->gameObject().name() : "none"; }
    void add(std::string s) {
        if (trace) trace->push_back(std::move(s));
    }
};

class GazeTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 50.0f;

    GazeTest() {
        engine.log().setConsole(false);
        engine.screen().setSize(1000, 1000);
        physics::PhysicsWorld::setUp(engine);
        SceneObject& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        cam.addComponent<ui::PhysicsRaycaster>();
        SceneObject& es = engine.createObject("EventSystem");
        eventSystem = &es.addComponent<ui::EventSystem>();
        module = &es.addComponent<NvrGazeInputModule>();
        pointer.trace = &trace;
        // Past the press hold-off of a fresh record (its click time is 0).
        step(10);
    }
    // The recorder dies before the engine: the module must not reach it while it tears down.
    ~GazeTest() override {
        NvrGazePointer*& slot = NvrGazeInputModule::gazePointer(engine);
        if (slot == &pointer) slot = nullptr;
    }

    void usePointer() { NvrGazeInputModule::gazePointer(engine) = &pointer; }

    SceneObject& box(const std::string& name, const Vec3& position, Transform* parent = nullptr) {
        SceneObject& o = engine.createObject(name, parent);
        o.transform().setPosition(position);
        o.addComponent<physics::BoxCollider>().setSize(Vec3(0.5f));
        return o;
    }
    ui::test::Recorder& recorder(SceneObject& o) {
        auto& r = o.addComponent<ui::test::Recorder>();
        r.trace = &trace;
        return r;
    }
    // Turns the head to look at a point.
    void lookAt(const Vec3& target) {
        camera->transform().setRotation(
            math::lookRotation(target - camera->transform().position()));
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(kDt);
    }
    void press() {
        engine.input().queueMouseButton(0, true);
        step();
    }
    void release() {
        engine.input().queueMouseButton(0, false);
        step();
    }
    Trace take() { return std::exchange(trace, {}); }

    io::EngineWith<gaze::registerModule> engine;
    Camera* camera = nullptr;
    ui::EventSystem* eventSystem = nullptr;
    NvrGazeInputModule* module = nullptr;
    GazeRecorder pointer;
    Trace trace;
};

}  // namespace hw::gaze::test

namespace hw::gaze::test {

// A recorder that takes only the kinds it is given (others go on to its parents).
class PickyRecorder : public ui::test::Recorder {
public:
    std::vector<ui::EventKind> kinds;
    bool handlesKind(ui::EventKind kind) const override {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    }
};

}  // namespace hw::gaze::test
