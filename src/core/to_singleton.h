#pragma once
// ToSingleton<T>: base of the scene components of which exactly one instance per type is
// reachable (GameManager, PlaceObjectFrontCamera, UIManager). Code reaches it through
// T::Instance() instead of holding a reference from the scene.
//
//   class GameManager : public ToSingleton<GameManager> { ... };
//   if (GameManager* gm = GameManager::Instance()) gm->InitKeyboard();
//
// Instance() binds the active T that the live scenes hold, or creates one on an object of
// its own named "<T> (Singleton)" that survives scene loads. Once the application quits or
// any T component is destroyed, the type is shutting down: Instance() logs a warning and
// returns null from then on.
//
// Per-type state: every closed type ToSingleton<T> has its own shutting-down flag, lock and
// bound instance. That state belongs to one engine run: when a newer Engine is current
// (Engine::generation()), the state of the earlier run is dropped, so each run, and each
// test in one process, starts unbound and not shutting down.
//
// Threads: main thread only. Lookup and creation search and change the engine's scenes, which
// belong to the main thread, and the current engine is process-wide state of that thread. The
// lock serialises lookup and creation (re-entrant, so T's awake may call Instance() again) and
// the flag is atomic, as the per-type state is static. Derived classes that override
// onApplicationQuit or onDestroy call the base version.

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace hw::core {

template <class T>
class ToSingleton : public Behaviour {
public:
    // The bound T, or null once the type is shutting down (with a warning in the log).
    static T* Instance();
    // The instance already bound in this run, or null: no search, no creation, no warning.
    // For code that runs while objects are torn down, where Instance() could create one.
    static T* boundInstance();

    void onApplicationQuit() override { markShuttingDown(engine().generation()); }
    void onDestroy() override { markShuttingDown(engine().generation()); }

protected:
    ToSingleton() = default;

private:
    // Adopts the run `generation` when it is newer than the one the state belongs to.
    static void adoptRun(std::uint64_t generation);
    static void markShuttingDown(std::uint64_t generation);

    static inline std::atomic<bool> m_ShuttingDown{false};
    static inline std::recursive_mutex m_Lock;
    static inline Ref<T> m_Instance;
    static inline std::atomic<std::uint64_t> m_Generation{0};
};

template <class T>
void ToSingleton<T>::adoptRun(std::uint64_t generation) {
    if (m_Generation.load() >= generation) return;
    std::lock_guard lock(m_Lock);
    if (m_Generation.load() >= generation) return;
    m_Instance.reset();
    m_ShuttingDown.store(false);
    m_Generation.store(generation);
}

template <class T>
void ToSingleton<T>::markShuttingDown(std::uint64_t generation) {
    adoptRun(generation);
    // A component of an earlier run that dies late must not shut down the current run.
    if (generation == m_Generation.load()) m_ShuttingDown.store(true);
}

template <class T>
T* ToSingleton<T>::boundInstance() {
    Engine* engine = Engine::currentOrNull();
    if (!engine || m_ShuttingDown.load() || m_Generation.load() != engine->generation()) {
        return nullptr;
    }
    std::lock_guard lock(m_Lock);
    return m_Instance.get();
}

template <class T>
T* ToSingleton<T>::Instance() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    adoptRun(engine->generation());

    static const std::string typeName = demangledTypeName(typeid(T));
    if (m_ShuttingDown.load()) {
        engine->log().warning("[Singleton] Instance '" + typeName +
                              "' already destroyed. Returning null.");
        return nullptr;
    }

    std::lock_guard lock(m_Lock);
    if (!m_Instance) m_Instance = Ref<T>(engine->findObjectOfType<T>());
    if (!m_Instance) {
        SceneObject& object = engine->createObject("");
        T& created = object.addComponent<T>();
        // The component's awake may have bound an instance through a re-entrant call; the
        // one made here is the instance either way, since the scene search finds it first.
        m_Instance = Ref<T>(&created);
        object.setName(typeName + " (Singleton)");
        engine->dontDestroyOnLoad(object);
    }
    return m_Instance.get();
}

}  // namespace hw::core
