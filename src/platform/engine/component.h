#pragma once
// Components: the behaviour attached to scene objects.
//
// Component: attached to exactly one SceneObject, which owns it. Hooks (all optional):
//   awake      once, when the object is first active in a live scene (at once when added
//              to an active object; for template copies after the whole copy is built)
//   onEnable   each time the component becomes enabled on an active object
//   onDisable  each time it stops being so (disabled, object deactivated, destroyed)
//   onDestroy  once, when destroyed (only if awake ran)
//   onApplicationQuit  when the application quits
// Behaviour adds the `enabled` flag and the per-frame hooks start (once, in frame step 3 of
// the frame after it was enabled), fixedUpdate, update and lateUpdate.
//
// Exceptions thrown by a hook are caught by the engine and logged with the component's type
// and object name; the frame goes on.

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hw {

class Engine;
class SceneObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    // Enabled flag: always true for plain components, the flag for behaviours.
    virtual bool enabled() const { return true; }
    // Whether the component is enabled and its object active in a live scene.
    bool isActiveAndEnabled() const { return enabledActive_; }
    // Destruction has run (onDestroy); such a component is no longer found by queries.
    bool isDestroyed() const { return destroyed_; }

    template <class T>
    T* getComponent() const;

    // Routines owned by this component (see routine.h).
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Creation order across the engine; start and update run in this order within one
    // execution order.
    std::uint64_t creationSequence() const { return sequence_; }

    // --- hooks ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Engine;
    friend class Behaviour;

    SceneObject* owner_ = nullptr;
    std::uint64_t sequence_ = 0;
    bool awoken_ = false;
    bool enabledActive_ = false;  // onEnable ran and onDisable has not
    bool destroyed_ = false;      // destruction has begun
    bool destroyPending_ = false;
};

class Behaviour : public Component {
public:
    bool enabled() const override { return enabled_; }
    void setEnabled(bool value);

    // Lower runs earlier; the same for start, fixedUpdate, update and lateUpdate.
    virtual int executionOrder() const { return 0; }

    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}

    bool started() const { return started_; }

private:
    friend class Engine;
    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    std::size_t listIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace hw

#include "platform/engine/scene_object.h"

namespace hw {
template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
}  // namespace hw
