#pragma once
// Engine: owns the scenes and their objects, time, input, the log, routines, services and
// the platform settings, and runs one frame per step().
//
// Frame order of step(dt):
//   1. time  2. input  3. start() of new behaviours  4. fixed steps (physics, fixedUpdate)
//   5. services (AR tracker, dispatcher, event system)  6. update()  7. routines waiting for
//   a frame or seconds  8. lateUpdate()  9. before-render hooks, rendering  10. routines
//   waiting for the end of the frame  11. deferred destroys
//
// Threads: everything here is main-thread only, except where a method says otherwise.
// Engine::current() is the most recently constructed engine that is still alive.

#include "platform/engine/application.h"
#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/service.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_keyed_store.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace hw {

class Camera;
class Engine;

namespace detail {
// Lets the engine's own object types tell it about lifecycle changes: only they (and the
// engine) can make a key, so the notifications are public without being open to anyone.
class LifecycleKey {
    LifecycleKey() = default;
    friend class hw::Engine;
    friend class hw::SceneObject;
    friend class hw::Behaviour;
    friend class hw::Transform;
    friend class hw::Camera;
};
}  // namespace detail

enum class LoadSceneMode { Single, Additive };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();  // throws std::logic_error when there is none
    static Engine* currentOrNull();

    // Runs one frame of dt seconds (see the frame order above).
    void step(float dt);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Screen& screen() { return screen_; }
    Application& application() { return application_; }
    Layers& layers() { return layers_; }
    const Layers& layers() const { return layers_; }
    Scheduler& scheduler() { return scheduler_; }

    // --- scenes ---
    Scene& activeScene() { return *active_; }
    // A new live scene. Single mode first destroys every object of the live scenes except
    // those marked dontDestroyOnLoad, then makes the new scene active.
    Scene& loadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    std::vector<Scene*> liveScenes() const;
    Scene& templates() { return *templates_; }
    Scene& staging() { return *staging_; }
    void dontDestroyOnLoad(SceneObject& root);

    // --- objects ---
    // A new active object at the root of `scene` (the active scene by default) or under
    // `parent` (in the parent's scene), with identity local pose.
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    SceneObject& createObjectIn(Scene& scene, std::string name);
    // Moves a root object (and its subtree) to the root of another scene. Moving from an
    // inert scene into a live one runs awake and onEnable for every component, object by
    // object in scene order, after the whole subtree has arrived.
    void moveToScene(SceneObject& root, Scene& scene);
    // Moves several roots, in order; awake and onEnable run only after all have arrived.
    void moveToScene(const std::vector<SceneObject*>& roots, Scene& scene);

    // Deferred destruction at the end of the frame (step 11) in which `delay` seconds of
    // scaled time have passed. Destroying a destroyed or pending object does nothing more.
    void destroy(SceneObject& object, float delay = 0);
    void destroy(Component& component, float delay = 0);
    // Immediate destruction; safe from inside the object's own hooks.
    void destroyImmediate(SceneObject& object);
    void destroyImmediate(Component& component);

    // --- finding (live scenes, active objects, scene order) ---
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType() const;
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
    SceneObject* findWithTag(std::string_view tag) const;
    // Active object by name or "Root/Child" path in the live scenes.
    SceneObject* find(std::string_view path) const;
    // Depth-first over every object of the live scenes; fn returns false to stop.
    template <class Fn>
    void forEachObject(bool includeInactive, Fn&& fn) const;

    // --- services ---
    template <class T, class... Args>
    T& addService(Args&&... args);
    template <class T>
    T* findService() const;
    template <class T>
    T& service() const;  // throws std::logic_error when absent

    // --- per-engine state ---
    // The engine's one T (the type registry, a singleton type's binding, the gizmo in use):
    // made on first use, from the engine when T takes one (T(Engine&)), else default
    // constructed, and destroyed with the engine after its objects and services. So state
    // that a behaviour shares across its instances belongs to one engine and never outlives
    // it. Main thread only.
    template <class T>
    T& state() const;
    // The engine's T when it was made, else null.
    template <class T>
    T* findState() const;

    // Cameras that are enabled on active objects, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Logs an exception that escaped a hook or a routine of `component`.
    void reportException(const Component* component, std::string_view where,
                         const std::exception_ptr& e);

    // Application quit: onApplicationQuit to every component of the live scenes.
    void quit();

    std::size_t objectCount() const { return objects_.size(); }

    // Grows whenever a component is added, destroyed, or starts or stops being active and
    // enabled, or an object changes parent or sibling order; a cache of what a hierarchy holds
    // (a canvas's graphics, the canvas groups above a graphic) stays valid while it is
    // unchanged. Main thread.
    std::uint64_t structureVersion() const { return structureVersion_; }
    // Grows only when the order in which forEachObject visits the components of active
    // objects may have changed for components already there: an active object with children
    // or components of its own changed parent, sibling order or scene. Objects and components
    // that appear or go, and enabling or disabling, leave it as it is, so a list kept in scene
    // order re-sorts on this and places newcomers itself. Main thread.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    // --- lifecycle notifications from the engine's own object types (only they hold a key) ---
    void componentAdded(Component& c, detail::LifecycleKey);
    // Recomputes activeInHierarchy below `root` and runs awake/onEnable or onDisable (and
    // stops routines) where an object started or stopped being active in a live scene.
    void updateActivation(SceneObject& root, detail::LifecycleKey);
    void behaviourEnabledChanged(Behaviour& b, detail::LifecycleKey);
    // After Transform::setParent: moves the subtree into newScene (when given and different)
    // and runs the activation changes.
    void parentChanged(SceneObject& object, Scene* newScene, detail::LifecycleKey);
    // Something of the above changed that the engine does not see by itself.
    void structureChanged(detail::LifecycleKey);
    // `object` is about to change parent, sibling order or scene (structureChanged included).
    void hierarchyChanging(const SceneObject& object, detail::LifecycleKey);
    void registerCamera(Camera& c, detail::LifecycleKey);
    void unregisterCamera(Camera& c, detail::LifecycleKey);

private:
    struct PendingDestroy {
        Ref<Object> target;
        bool isObject;
        double due;
    };

    // Lifecycle plumbing.
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void setSceneRecursive(SceneObject& root, Scene& scene);
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& c);
    void runPendingDestroys();
    void registerBehaviour(Behaviour& b);
    void unregisterBehaviour(Behaviour& b);
    void insertBehaviour(Behaviour& b);
    void compactBehaviours();
    void runStarts();
    // Runs fn for every behaviour that is started, enabled and active and declares `hook`.
    template <class Fn>
    void forEachBehaviour(std::uint8_t hook, Fn&& fn);
    // Brings the behaviour's slot up to date with its flags.
    void updateRuns(Behaviour& b);
    template <class Fn>
    void invoke(Component& c, const char* hook, Fn&& fn);

    // Declared first, so it outlives everything else the engine holds.
    mutable TypeKeyedStore states_;
    Time time_;
    Input input_;
    Log log_;
    Screen screen_;
    Application application_;
    Layers layers_;
    Scheduler scheduler_;
    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // live scenes, active among them
    std::unique_ptr<Scene> ddol_;
    std::unique_ptr<Scene> templates_;
    std::unique_ptr<Scene> staging_;
    Scene* active_ = nullptr;
    // The behaviours in update order (null: a destroyed one's slot) and, beside them, the hooks
    // each runs now (none until it started, and while disabled or inactive), so a pass over
    // the behaviours that do not run its hook reads a byte each.
    std::vector<Behaviour*> behaviours_;
    std::vector<std::uint8_t> runs_;
    std::vector<Behaviour*> behavioursToAdd_;
    std::vector<Behaviour*> startQueue_;
    bool startQueueHasDestroyed_ = false;
    bool iterating_ = false;
    bool needsCompaction_ = false;  // behaviours_ has empty slots
    std::vector<PendingDestroy> pendingDestroys_;
    // Destroyed objects and components whose memory is freed at the end of the frame, so a
    // hook that destroyed its own object can still return safely.
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<std::unique_ptr<EngineService>> services_;
    std::unordered_map<std::type_index, EngineService*> serviceIndex_;
    std::vector<Camera*> cameras_;
    std::uint64_t nextSequence_ = 0;
    std::uint64_t structureVersion_ = 1;
    std::uint64_t hierarchyVersion_ = 1;
    std::uint64_t parentChanges_ = 0;  // parentChanged calls (destroyNow's hooks may add children)
    double fixedAccumulator_ = 0;
    bool shuttingDown_ = false;
};

// --- templates ---

template <class Fn>
void Engine::forEachObject(bool includeInactive, Fn&& fn) const {
    auto visitScene = [&](const Scene& s) {
        for (SceneObject* root : s.roots()) {
            if (!root->visit(includeInactive, fn)) return false;
        }
        return true;
    };
    for (const auto& s : scenes_) {
        if (!visitScene(*s)) return;
    }
    visitScene(*ddol_);
}

template <class T>
T* Engine::findObjectOfType() const {
    T* found = nullptr;
    forEachObject(false, [&](const SceneObject& o) {
        found = o.getComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType() const {
    std::vector<T*> out;
    forEachObject(false, [&](const SceneObject& o) {
        for (T* t : o.getComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T, class... Args>
T& Engine::addService(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    serviceIndex_[std::type_index(typeid(T))] = s.get();
    services_.push_back(std::move(s));
    std::stable_sort(services_.begin(), services_.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a->order()) < static_cast<int>(b->order());
    });
    return ref;
}

template <class T>
T* Engine::findService() const {
    auto it = serviceIndex_.find(std::type_index(typeid(T)));
    return it == serviceIndex_.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
T& Engine::state() const {
    if constexpr (std::is_constructible_v<T, Engine&>) {
        return states_.get<T>(const_cast<Engine&>(*this));
    } else {
        return states_.get<T>();
    }
}

template <class T>
T* Engine::findState() const {
    return states_.find<T>();
}

template <class T>
T& Engine::service() const {
    if (T* s = findService<T>()) return *s;
    throw std::logic_error("engine service " + demangledTypeName(typeid(T)) + " is not set up");
}

}  // namespace hw
