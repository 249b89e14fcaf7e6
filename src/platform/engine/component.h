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
#include <type_traits>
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
    Engine& engine() const { return *engine_; }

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
    // The owner's engine, kept here too: engine() is called per frame by many behaviours,
    // and reading it through the owner costs a cache miss in a large scene.
    Engine* engine_ = nullptr;
    std::uint64_t sequence_ = 0;
    bool awoken_ = false;
    bool enabledActive_ = false;  // onEnable ran and onDisable has not
    bool destroyed_ = false;      // destruction has begun
    bool destroyPending_ = false;
};

namespace detail {
// Notes which per-frame hooks the behaviour type T declares (Behaviour::frameHooksOf); called
// where components are made with their type known (SceneObject::addComponent, the type
// registry's factories).
template <class T>
void noteFrameHooks(T& behaviour);
}  // namespace detail

class Behaviour : public Component {
public:
    // The per-frame hooks, as a mask: the engine calls only those a behaviour's type declares
    // (a type that overrides none of them costs the frame nothing after its start).
    enum FrameHook : std::uint8_t {
        kFixedUpdate = 1,
        kUpdate = 2,
        kLateUpdate = 4,
        kAllFrameHooks = kFixedUpdate | kUpdate | kLateUpdate,
    };
    // The hooks T or a base between it and Behaviour declares; a hook declared out of reach
    // (private) counts as declared.
    template <class T>
    static constexpr std::uint8_t frameHooksOf();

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
    template <class T>
    friend void detail::noteFrameHooks(T& behaviour);
    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    // All hooks unless the type was known where the behaviour was made.
    std::uint8_t frameHooks_ = kAllFrameHooks;
    std::size_t listIndex_ = static_cast<std::size_t>(-1);
};

template <class T>
constexpr std::uint8_t Behaviour::frameHooksOf() {
    using Hook = void (Behaviour::*)();
    std::uint8_t hooks = 0;
    if constexpr (!requires { &T::fixedUpdate; }) {
        hooks |= kFixedUpdate;
    } else if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Hook>) {
        hooks |= kFixedUpdate;
    }
    if constexpr (!requires { &T::update; }) {
        hooks |= kUpdate;
    } else if constexpr (!std::is_same_v<decltype(&T::update), Hook>) {
        hooks |= kUpdate;
    }
    if constexpr (!requires { &T::lateUpdate; }) {
        hooks |= kLateUpdate;
    } else if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Hook>) {
        hooks |= kLateUpdate;
    }
    return hooks;
}

template <class T>
void detail::noteFrameHooks(T& behaviour) {
    behaviour.frameHooks_ = Behaviour::frameHooksOf<T>();
}

}  // namespace hw

#include "platform/engine/scene_object.h"

namespace hw {
template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
}  // namespace hw
