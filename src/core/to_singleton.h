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
// Per-engine state: every closed type ToSingleton<T> keeps its shutting-down flag and bound
// instance in the engine (Engine::state), so each engine, and each test in one process,
// starts unbound and not shutting down, and nothing of an engine outlives it.
//
// Threads: main thread only. Lookup and creation search and change the engine's scenes, which
// belong to the main thread, and the current engine is process-wide state of that thread.
// T's awake may call Instance() again while it is being created. Derived classes that
// override onApplicationQuit or onDestroy call the base version.

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

#include <string>

namespace hw::core {

template <class T>
class ToSingleton : public Behaviour {
public:
    // The bound T, or null once the type is shutting down (with a warning in the log).
    static T* Instance();
    // The instance already bound in this engine, or null: no search, no creation, no warning.
    // For code that runs while objects are torn down, where Instance() could create one.
    static T* boundInstance();

    void onApplicationQuit() override { binding(engine()).shuttingDown = true; }
    void onDestroy() override { binding(engine()).shuttingDown = true; }

protected:
    ToSingleton() = default;

private:
    // The type's state in one engine.
    struct Binding {
        bool shuttingDown = false;
        Ref<T> instance;
    };
    static Binding& binding(const Engine& engine) { return engine.state<Binding>(); }
};

template <class T>
T* ToSingleton<T>::boundInstance() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    const Binding* b = engine->findState<Binding>();
    return b && !b->shuttingDown ? b->instance.get() : nullptr;
}

template <class T>
T* ToSingleton<T>::Instance() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    Binding& b = binding(*engine);

    static const std::string typeName = demangledTypeName(typeid(T));
    if (b.shuttingDown) {
        engine->log().warning("[Singleton] Instance '" + typeName +
                              "' already destroyed. Returning null.");
        return nullptr;
    }

    if (!b.instance) b.instance = Ref<T>(engine->findObjectOfType<T>());
    if (!b.instance) {
        SceneObject& object = engine->createObject("");
        T& created = object.addComponent<T>();
        // The component's awake may have bound an instance through a re-entrant call; the
        // one made here is the instance either way, since the scene search finds it first.
        b.instance = Ref<T>(&created);
        object.setName(typeName + " (Singleton)");
        engine->dontDestroyOnLoad(object);
    }
    return b.instance.get();
}

}  // namespace hw::core
