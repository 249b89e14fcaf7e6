#pragma once
// Engine services: platform parts that take part in the frame (physics, AR tracker, web
// dispatcher, event system, renderer). The engine owns them and calls them at fixed points of
// Engine::step; the engine itself knows none of them.

namespace hw {

class Engine;

// Order of services within frame step 5.
enum class ServiceOrder : int {
    Tracking = 100,  // AR tracker tick: camera frame events
    Dispatch = 200,  // main-thread dispatcher drain
    Events = 300,    // event system: the active input module's step
    Other = 400,
};

class EngineService {
public:
    virtual ~EngineService() = default;
    virtual ServiceOrder order() const { return ServiceOrder::Other; }
    // Step 4, once per fixed step before behaviours' fixedUpdate.
    virtual void fixedStep(float dt) {}
    // Step 5.
    virtual void frameStep() {}
    // Step 9, after the before-render hooks.
    virtual void render() {}
    // The engine is about to destroy every object (shutdown); services drop their refs.
    virtual void shutdown() {}
};

}  // namespace hw
