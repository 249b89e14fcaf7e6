/*
 * Runs the frame and carries scene objects and components from creation to destruction. Activation
 * changes end in enableComponent or disableComponent, which call the hooks, queue a behaviour's
 * first start and refresh its byte in runs_, the mask forEachBehaviour reads to choose whom to
 * call. Destruction runs its hooks at once but parks the memory in deadComponents_ and
 * deadObjects_ until the end of step, so raw pointers in the start queue and on the call stack
 * stay readable. Hooks may call back into the engine, so state flags are set before a hook runs
 * and checked again after it.
 */
#include "platform/engine/engine.h"

#include "platform/engine/camera.h"

#include <algorithm>
#include <stdexcept>

namespace hw {

namespace {
// Engines in order of construction. Being local to the function, the vector exists from the first
// call, however early an engine is made.
std::vector<Engine*>& engineStack() {
    static std::vector<Engine*> stack;
    return stack;
}

// An exception_ptr cannot be inspected directly, so it is rethrown and caught by type. It must not
// be null: rethrow_exception requires an exception.
std::string describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

Engine::Engine()
    : scheduler_(time_.frameCount, time_.time,
                 [this](const Component* owner, std::exception_ptr ex) {
                     // Captures `this`, which stays valid because an engine can be neither copied
                     // nor moved.
                     reportException(owner, "routine", ex);
                 }),
      ddol_(std::make_unique<Scene>("DontDestroyOnLoad", true)),
      templates_(std::make_unique<Scene>("Templates", false)),
      staging_(std::make_unique<Scene>("Staging", false)) {
    scenes_.push_back(std::make_unique<Scene>("Main", true));
    active_ = scenes_.back().get();
    engineStack().push_back(this);
}

Engine::~Engine() {
    // Order matters here: services shut down first but still exist while the objects' onDisable
    // and onDestroy hooks run, and their memory goes after that of the objects. The engine leaves
    // the stack last, so hooks can still find it through it.
    shuttingDown_ = true;
    for (auto& s : services_) s->shutdown();
    // Relies on destroyNow taking the root off the scene's list; the size is read again each time
    // because hooks may add roots.
    auto destroyRoots = [this](Scene& scene) {
        while (!scene.roots().empty()) destroyNow(*scene.roots().back());
    };
    for (auto& s : scenes_) destroyRoots(*s);
    destroyRoots(*ddol_);
    destroyRoots(*staging_);
    destroyRoots(*templates_);
    scheduler_.stopEverything();
    deadComponents_.clear();
    deadObjects_.clear();
    objects_.clear();
    while (!services_.empty()) services_.pop_back();
    std::erase(engineStack(), this);
}

Engine& Engine::current() {
    if (engineStack().empty()) throw std::logic_error("no engine is running");
    return *engineStack().back();
}

Engine* Engine::currentOrNull() {
    return engineStack().empty() ? nullptr : engineStack().back();
}

// ---------------------------------------------------------------------------------------------
// Frame

void Engine::step(float dt) {
    // A negative step counts as zero, so unscaled time cannot run backwards.
    if (dt < 0) dt = 0;
    // 1. time
    time_.unscaledDeltaTime = dt;
    // With dt 0.02 and timeScale 0.5, time advances by 0.01 while unscaledTime advances by 0.02.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    ++time_.frameCount;
    // 2. input
    input_.beginFrame();
    // 3. start
    runStarts();
    // 4. fixed steps
    fixedAccumulator_ += std::min(time_.deltaTime, time_.maximumDeltaTime);
    const double fixedDt = time_.fixedDeltaTime;
    // With a fixed step of 0.02 and frames of 0.05 (under the maximum), the first frame runs two
    // steps and keeps 0.01; the next reaches 0.06 and runs three. The small tolerance lets a
    // remainder that rounding left just short of a step still count. A fixed step of zero or less
    // would loop forever, hence the first test.
    while (fixedDt > 0 && fixedAccumulator_ >= fixedDt - 1e-7) {
        fixedAccumulator_ -= fixedDt;
        time_.fixedTime += fixedDt;
        for (auto& s : services_) s->fixedStep(static_cast<float>(fixedDt));
        forEachBehaviour(Behaviour::kFixedUpdate, [this](Behaviour& b) {
            invoke(b, "fixedUpdate", [&] { b.fixedUpdate(); });
        });
    }
    // 5. services
    for (std::size_t i = 0; i < services_.size(); ++i) {
        try {
            services_[i]->frameStep();
        } catch (...) {
            // Through the reference, typeid gives the concrete service type for the log. Catching
            // inside the loop lets the remaining services run.
            const auto& service = *services_[i];
            log_.error("Service " + demangledTypeName(typeid(service)) +
                       " failed: " + describe(std::current_exception()));
        }
    }
    // 6. update
    forEachBehaviour(Behaviour::kUpdate,
                     [this](Behaviour& b) { invoke(b, "update", [&] { b.update(); }); });
    // 7. routines waiting for a frame or seconds
    scheduler_.resumeFrame();
    // 8. late update
    forEachBehaviour(Behaviour::kLateUpdate,
                     [this](Behaviour& b) { invoke(b, "lateUpdate", [&] { b.lateUpdate(); }); });
    // 9. before render, render
    application_.onBeforeRender.invokeEach([this](const std::exception_ptr& e) {
        log_.error("Before-render hook failed: " + describe(e));
    });
    // By index, as in step 5: a service may add another (one made on first use).
    for (std::size_t i = 0; i < services_.size(); ++i) {
        try {
            services_[i]->render();
        } catch (...) {
            log_.error("Rendering failed: " + describe(std::current_exception()));
        }
    }
    // 10. routines waiting for the end of the frame
    scheduler_.resumeEndOfFrame();
    // 11. deferred destroys
    runPendingDestroys();
    // The start queue may still hold behaviours destroyed since step 3; they go before their
    // memory does.
    if (startQueueHasDestroyed_) {
        std::erase_if(startQueue_, [](const Behaviour* b) { return b->destroyed_; });
        startQueueHasDestroyed_ = false;
    }
    deadComponents_.clear();
    deadObjects_.clear();
}

// Nothing a hook throws gets past here, and callers depend on that: an exception leaving
// forEachBehaviour would leave iterating_ set, and behaviours added later would wait in
// behavioursToAdd_ for good.
template <class Fn>
void Engine::invoke(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        reportException(&c, hook, std::current_exception());
    }
}

void Engine::reportException(const Component* c, std::string_view where,
                             const std::exception_ptr& e) {
    std::string who = "unknown component";
    if (c) {
        who = c->typeName() + " on '" + c->gameObject().name() + "'";
    }
    log_.error("Exception in " + std::string(where) + " of " + who + ": " + describe(e));
}

// Reads only the list, never a behaviour that does not run the hook: a large scene's
// behaviours do not fit the caches, and most declare one hook or none.
template <class Fn>
void Engine::forEachBehaviour(std::uint8_t hook, Fn&& fn) {
    // A walk begun from inside a hook is not the outer one. It must neither insert nor compact, as
    // that would move slots under the outer walk's index.
    const bool outer = !iterating_;
    if (outer && needsCompaction_) compactBehaviours();
    iterating_ = true;
    // A behaviour's memory is asked for this many behaviours before it runs (about a memory
    // latency ahead): its first two cache lines, which hold the engine's fields and the first
    // fields of the behaviour's own type.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        if (i + kAhead < behaviours_.size() && (runs_[i + kAhead] & hook)) {
            const char* ahead = reinterpret_cast<const char*>(behaviours_[i + kAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        // The mask test also guards the dereference: a behaviour destroyed during the walk leaves
        // a null slot, and unregisterBehaviour sets its byte to 0.
        if (runs_[i] & hook) fn(*behaviours_[i]);
    }
    if (outer) {
        iterating_ = false;
        // Behaviours that hooks added during the walk join now, so they take no part in the pass
        // that created them.
        for (Behaviour* b : behavioursToAdd_) insertBehaviour(*b);
        behavioursToAdd_.clear();
        if (needsCompaction_) compactBehaviours();
    }
}

void Engine::runStarts() {
    std::vector<Behaviour*> queue;
    // Taking the queue away first means a behaviour enabled by one of these start() calls lands in
    // the emptied startQueue_ and waits for the next frame.
    queue.swap(startQueue_);
    // Execution order decides, then creation. Order 0 with sequence 5, order -10 with sequence 9
    // and order 0 with sequence 3 start as 9, 3, 5.
    std::stable_sort(queue.begin(), queue.end(), [](const Behaviour* a, const Behaviour* b) {
        if (a->executionOrder() != b->executionOrder()) {
            return a->executionOrder() < b->executionOrder();
        }
        return a->sequence_ < b->sequence_;
    });
    // Behaviours destroyed during an earlier start stay in this batch: their memory lasts until
    // the end of the frame, and they are skipped.
    for (Behaviour* b : queue) {
        // Cleared before the checks: a behaviour skipped because it is disabled at the moment can
        // then be queued again when it is next enabled.
        b->startQueued_ = false;
        if (b->destroyed_ || b->started_ || !b->enabledActive_) continue;
        b->started_ = true;
        // The byte is set before start() runs, so the behaviour already gets fixedUpdate and
        // update in this frame. It counts as started even if start() throws.
        updateRuns(*b);
        invoke(*b, "start", [&] { b->start(); });
    }
}

// ---------------------------------------------------------------------------------------------
// Behaviour list

void Engine::registerBehaviour(Behaviour& b) {
    // Inserting during a walk would shift slots under its index and make it repeat or miss
    // behaviours.
    if (iterating_) {
        behavioursToAdd_.push_back(&b);
    } else {
        insertBehaviour(b);
    }
}

void Engine::insertBehaviour(Behaviour& b) {
    // It may have been destroyed while waiting in behavioursToAdd_.
    if (b.destroyed_) return;
    // The code below dereferences the last entry and binary-searches the rest, so no null slot may
    // remain.
    if (needsCompaction_) compactBehaviours();
    const int order = b.executionOrder();
    auto pos = behaviours_.end();
    // Equal orders keep their order of arrival. Into orders -10, 0, 0, 5 a new 0 goes to index 3,
    // after the other zeros, while a new 5 is appended without a search.
    if (!behaviours_.empty() && behaviours_.back()->executionOrder() > order) {
        pos = std::upper_bound(behaviours_.begin(), behaviours_.end(), order,
                               [](int o, const Behaviour* x) { return o < x->executionOrder(); });
    }
    const std::size_t index = static_cast<std::size_t>(pos - behaviours_.begin());
    behaviours_.insert(pos, &b);
    // runs_ must stay parallel to behaviours_. The new byte is 0 until updateRuns sets it, and
    // every entry from here on has moved, so its listIndex_ is rewritten.
    runs_.insert(runs_.begin() + std::ptrdiff_t(index), 0);
    for (std::size_t i = index; i < behaviours_.size(); ++i) behaviours_[i]->listIndex_ = i;
    updateRuns(b);
}

void Engine::updateRuns(Behaviour& b) {
    // A behaviour still waiting to be inserted, or already unregistered, has no slot. For the
    // first, insertBehaviour calls this again.
    if (b.listIndex_ >= behaviours_.size() || behaviours_[b.listIndex_] != &b) return;
    // A started, active behaviour whose type declares just update gets 2 here, and 0 while it is
    // disabled.
    runs_[b.listIndex_] = b.started_ && b.enabledActive_ ? b.frameHooks_ : 0;
}

// Constant time, so destroying a subtree or the whole engine costs each behaviour the same
// whatever their number: the slot is left empty and the list compacted once, before it is next
// walked or added to. A destroyed behaviour that still waits to join the list or to start is
// skipped there (its memory lasts until the end of the frame), and the start queue drops such
// behaviours before then (step 11).
void Engine::unregisterBehaviour(Behaviour& b) {
    if (b.listIndex_ < behaviours_.size() && behaviours_[b.listIndex_] == &b) {
        behaviours_[b.listIndex_] = nullptr;
        runs_[b.listIndex_] = 0;
        needsCompaction_ = true;
    }
    b.listIndex_ = static_cast<std::size_t>(-1);
    if (b.startQueued_) startQueueHasDestroyed_ = true;
}

void Engine::compactBehaviours() {
    // Works in place, as kept cannot overtake i: A, null, B, null, C becomes A, B, C, with B's
    // index going from 2 to 1 and C's from 4 to 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        if (!behaviours_[i]) continue;
        behaviours_[kept] = behaviours_[i];
        runs_[kept] = runs_[i];
        behaviours_[kept]->listIndex_ = kept;
        ++kept;
    }
    behaviours_.resize(kept);
    runs_.resize(kept);
    needsCompaction_ = false;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::componentAdded(Component& c, detail::LifecycleKey) {
    c.sequence_ = ++nextSequence_;
    // Inactive behaviours are listed too; their byte stays 0 until they have started.
    if (auto* b = dynamic_cast<Behaviour*>(&c)) registerBehaviour(*b);
    SceneObject& o = c.gameObject();
    // On an object that is not live, awake waits until updateActivation finds the object live.
    if (!o.liveActive_) return;
    // Set before the call, so an activation change made inside awake cannot run it a second time.
    c.awoken_ = true;
    invoke(c, "awake", [&] { c.awake(); });
    // awake may have destroyed the component, deactivated its object or cleared its enabled flag,
    // so all three are checked afresh.
    if (!c.destroyed_ && o.liveActive_ && c.enabled()) enableComponent(c);
}

void Engine::enableComponent(Component& c) {
    if (c.enabledActive_ || c.destroyed_) return;
    c.enabledActive_ = true;
    ++structureVersion_;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) updateRuns(*b);
    // start is queued once: enabling again after it ran, or while it still waits, adds nothing.
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->started_ && !b->startQueued_) {
        b->startQueued_ = true;
        startQueue_.push_back(b);
    }
    invoke(c, "onEnable", [&] { c.onEnable(); });
}

void Engine::disableComponent(Component& c) {
    if (!c.enabledActive_) return;
    // A behaviour disabled before its start stays in startQueue_; runStarts passes over it because
    // this flag is false.
    c.enabledActive_ = false;
    ++structureVersion_;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) updateRuns(*b);
    invoke(c, "onDisable", [&] { c.onDisable(); });
}

void Engine::behaviourEnabledChanged(Behaviour& b, detail::LifecycleKey) {
    // Before awake the flag is merely stored. Whoever runs awake reads enabled() right afterwards
    // and acts on it then.
    if (!b.awoken_ || b.destroyed_) return;
    if (b.enabled_ && b.gameObject().liveActive_) {
        enableComponent(b);
    } else if (!b.enabled_) {
        disableComponent(b);
    }
}

void Engine::structureChanged(detail::LifecycleKey) {
    ++structureVersion_;
}

void Engine::hierarchyChanging(const SceneObject& object, detail::LifecycleKey) {
    ++structureVersion_;
    // An inactive object, or an active leaf that holds nothing but its Transform, moves no
    // component that a scene-order list already holds.
    const bool holdsMembers =
        object.components_.size() > 1 || !object.transform().children().empty();
    // The Transform is itself in components_, so a count above 1 means there is another component.
    if (object.liveActive_ && holdsMembers) ++hierarchyVersion_;
}

void Engine::updateActivation(SceneObject& root, detail::LifecycleKey) {
    // Two phases: the walk first settles the flags of the whole subtree, then the hooks run, so a
    // hook sees its relatives in their final state. The lists hold Refs because a hook may destroy
    // an object that is still to come.
    std::vector<Ref<SceneObject>> activated, deactivated;
    auto walk = [&](auto& self, SceneObject& o) -> void {
        const Transform* parent = o.transform().parent();
        // Parents are visited before children, so the parent's value is already current. An object
        // with activeSelf_ set under an inactive parent comes out inactive.
        o.activeInHierarchy_ =
            o.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
        // In a scene that is not live, an object can be active in its hierarchy and still get no
        // hooks. One whose destruction has begun cannot become live again.
        const bool live = o.activeInHierarchy_ && o.scene_->isLive() && !o.destroyPending_;
        if (live != o.liveActive_) {
            o.liveActive_ = live;
            (live ? activated : deactivated).emplace_back(&o);
        }
        for (Transform* child : o.transform().children()) self(self, child->gameObject());
    };
    walk(walk, root);

    for (const Ref<SceneObject>& ref : deactivated) {
        SceneObject* o = ref.get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            disableComponent(c);
            // Deactivating the object stops its routines; behaviourEnabledChanged makes no such
            // call for a component that is merely disabled.
            scheduler_.stopAll(&c);
        }
    }
    for (const Ref<SceneObject>& ref : activated) {
        SceneObject* o = ref.get();
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            // An earlier hook may have deactivated the object again; its remaining components then
            // wait for the next activation.
            if (!o->liveActive_) break;
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            if (!c.awoken_) {
                c.awoken_ = true;
                invoke(c, "awake", [&] { c.awake(); });
            }
            if (o->liveActive_ && !c.destroyed_ && c.enabled()) enableComponent(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes and objects

Scene& Engine::loadScene(std::string name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Objects in ddol_ survive because that scene is not in scenes_. Destruction happens at
        // once, so the old objects' hooks finish before the new scene exists.
        for (auto& s : scenes_) {
            while (!s->roots().empty()) destroyNow(*s->roots().back());
        }
        scenes_.clear();
    }
    scenes_.push_back(std::make_unique<Scene>(std::move(name), true));
    // Both modes make the new scene the active one.
    active_ = scenes_.back().get();
    return *active_;
}

std::vector<Scene*> Engine::liveScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    // Last, matching the order in which forEachObject visits the scenes.
    out.push_back(ddol_.get());
    return out;
}

void Engine::dontDestroyOnLoad(SceneObject& object) {
    // The whole tree moves, even when the call names a child deep inside it.
    SceneObject& root = object.transform().root().gameObject();
    if (&root.scene() != ddol_.get()) moveToScene(root, *ddol_);
}

SceneObject& Engine::createObjectIn(Scene& scene, std::string name) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, scene, std::move(name)));
    SceneObject& o = *owned;
    objects_.emplace(&o, std::move(owned));
    auto t = std::make_unique<Transform>();
    t->owner_ = &o;
    t->engine_ = this;
    t->sequence_ = ++nextSequence_;
    // The Transform skips componentAdded: its fields are filled in by hand and it counts as awake
    // from the start, so no awake or onEnable hook is called for it here.
    t->awoken_ = true;
    o.transform_ = t.get();
    o.components_.push_back(std::move(t));
    scene.roots_.push_back(&o);
    o.activeInHierarchy_ = true;
    o.liveActive_ = scene.isLive();
    if (o.liveActive_) o.transform_->enabledActive_ = true;
    return o;
}

SceneObject& Engine::createObject(std::string name, Transform* parent) {
    // Made in the parent's scene from the outset, so attaching it involves no change of scene.
    SceneObject& o =
        createObjectIn(parent ? parent->gameObject().scene() : *active_, std::move(name));
    if (parent) o.transform().setParent(parent, false);
    return o;
}

void Engine::setSceneRecursive(SceneObject& root, Scene& scene) {
    root.scene_ = &scene;
    for (Transform* c : root.transform().children()) setSceneRecursive(c->gameObject(), scene);
}

void Engine::moveToScene(SceneObject& root, Scene& scene) {
    moveToScene({&root}, scene);
}

void Engine::moveToScene(const std::vector<SceneObject*>& roots, Scene& scene) {
    for (SceneObject* root : roots) {
        if (root->transform().parent()) root->transform().setParent(nullptr, true);
        // Must come before the activation update: it reads liveActive_ as it was in the old scene
        // to decide whether hierarchyVersion_ grows.
        hierarchyChanging(*root, {});
        std::erase(root->scene_->roots_, root);
        scene.roots_.push_back(root);
        ++structureVersion_;
        setSceneRecursive(*root, scene);
    }
    // An awake hook of one root may destroy a later one, so the raw pointers are held as Refs
    // before any hook runs.
    std::vector<Ref<SceneObject>> moved(roots.begin(), roots.end());
    for (const Ref<SceneObject>& root : moved) {
        if (SceneObject* r = root.get()) updateActivation(*r, {});
    }
}

void Engine::parentChanged(SceneObject& object, Scene* newScene, detail::LifecycleKey) {
    ++structureVersion_;
    // destroyNow compares this count before and after its hooks to learn whether it must search
    // the subtree again.
    ++parentChanges_;
    if (newScene && newScene != object.scene_) setSceneRecursive(object, *newScene);
    updateActivation(object, {});
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::destroy(SceneObject& object, float delay) {
    if (object.destroyPending_) return;
    // At time 12 a delay of 1.5 is due at 13.5; a negative delay counts as 0. Scaled time is used,
    // so a timeScale of 0 holds back delayed destroys. Repeated requests may queue twice, and the
    // later one then finds nothing to do.
    pendingDestroys_.push_back({Ref<Object>(&object), true, time_.time + std::max(delay, 0.0f)});
}

void Engine::destroy(Component& component, float delay) {
    if (component.destroyed_) return;
    pendingDestroys_.push_back(
        {Ref<Object>(&component), false, time_.time + std::max(delay, 0.0f)});
}

void Engine::destroyImmediate(SceneObject& object) {
    destroyNow(object);
}
void Engine::destroyImmediate(Component& component) {
    // An object cannot exist without its Transform, so destroying that destroys the object.
    if (dynamic_cast<Transform*>(&component)) {
        destroyNow(component.gameObject());
        return;
    }
    destroyComponentNow(component);
}

void Engine::runPendingDestroys() {
    // Destroys requested by onDestroy hooks run in the same pass.
    for (int pass = 0; pass < 64 && !pendingDestroys_.empty(); ++pass) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroys_) {
            (p.due <= time_.time + kTimeTolerance ? due : later).push_back(std::move(p));
        }
        // Swapped before any hook runs, so requests made by hooks are added to the live list and
        // seen by the next pass.
        pendingDestroys_.swap(later);
        if (due.empty()) break;
        for (auto& p : due) {
            Object* target = p.target.get();
            // An earlier entry may have taken this target with it, as when a parent and its child
            // were both queued.
            if (!target) continue;
            if (p.isObject) {
                destroyNow(*static_cast<SceneObject*>(target));
            } else {
                destroyImmediate(*static_cast<Component*>(target));
            }
        }
    }
}

void Engine::destroyNow(SceneObject& object) {
    // Also stops the recursion when a hook destroys an object that is already on its way out.
    if (object.destroyPending_) return;
    // Everything in the subtree, in scene order; repeated in case hooks add children.
    std::vector<SceneObject*> subtree;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        if (!o.destroyPending_) {
            o.destroyPending_ = true;
            subtree.push_back(&o);
        }
        // Children are searched even below objects already collected, because a later search looks
        // for newcomers there.
        for (Transform* c : o.transform().children()) self(self, c->gameObject());
    };
    std::size_t processed = 0;
    collect(collect, object);
    while (processed < subtree.size()) {
        const std::size_t end = subtree.size();
        const std::uint64_t parentChanges = parentChanges_;
        // The whole batch is disabled before any onDestroy runs in it, so an onDestroy hook finds
        // the batch inactive. liveActive_ is cleared first, which makes startRoutine refuse new
        // routines from here on.
        for (std::size_t i = processed; i < end; ++i) {
            SceneObject& o = *subtree[i];
            const bool wasLive = o.liveActive_;
            o.liveActive_ = false;
            for (std::size_t k = 0; k < o.components_.size(); ++k) {
                Component& c = *o.components_[k];
                scheduler_.stopAll(&c);
                if (wasLive) disableComponent(c);
            }
        }
        for (std::size_t i = processed; i < end; ++i) {
            SceneObject& o = *subtree[i];
            for (std::size_t k = 0; k < o.components_.size(); ++k) {
                Component& c = *o.components_[k];
                if (c.destroyed_) continue;
                c.destroyed_ = true;
                ++structureVersion_;
                if (auto* b = dynamic_cast<Behaviour*>(&c)) unregisterBehaviour(*b);
                if (c.awoken_) invoke(c, "onDestroy", [&] { c.onDestroy(); });
                scheduler_.stopAll(&c);
            }
        }
        // With a root and two children the first batch is indices 0 to 2. If a hook parents one
        // new object below them, the list grows to 4 and the next batch handles index 3 alone.
        processed = end;
        // Only a hook that gave an object a parent can have added to the subtree.
        if (parentChanges_ != parentChanges) collect(collect, object);
    }
    // Detach the root, then mark everything dead and hand the memory to the end of frame (no
    // hook runs from here on, so each object goes in one pass).
    object.transform().detach();
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_) c->markDead();
        o->markDead();
        auto it = objects_.find(o);
        if (it == objects_.end()) continue;
        // Moving the unique_ptr leaves the component at its address, so a hook still on the stack
        // keeps a valid `this`.
        for (auto& c : o->components_) deadComponents_.push_back(std::move(c));
        o->components_.clear();
        deadObjects_.push_back(std::move(it->second));
        objects_.erase(it);
    }
}

void Engine::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    SceneObject& o = c.gameObject();
    scheduler_.stopAll(&c);
    disableComponent(c);
    // Set before onDestroy, so a hook that destroys the same component again returns at the top.
    c.destroyed_ = true;
    ++structureVersion_;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) unregisterBehaviour(*b);
    if (c.awoken_) invoke(c, "onDestroy", [&] { c.onDestroy(); });
    scheduler_.stopAll(&c);
    c.markDead();
    auto& list = o.components_;
    // Looked up only now, since the hooks may have changed the list.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            deadComponents_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Finding, cameras, quit

std::vector<SceneObject*> Engine::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject(false, [&](const SceneObject& o) {
        if (o.compareTag(tag)) out.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    return out;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject(false, [&](const SceneObject& o) {
        if (o.compareTag(tag)) found = const_cast<SceneObject*>(&o);
        // Returning false at the first match ends the walk, so the result is the first in scene
        // order.
        return found == nullptr;
    });
    return found;
}

SceneObject* Engine::find(std::string_view path) const {
    if (path.find('/') != std::string_view::npos) {
        for (Scene* s : liveScenes()) {
            // An inactive result is passed over and the search goes on in the next scene.
            if (SceneObject* o = s->find(path); o && o->activeInHierarchy()) return o;
        }
        return nullptr;
    }
    SceneObject* found = nullptr;
    forEachObject(false, [&](const SceneObject& o) {
        // A name without a slash matches at any depth, not just among the roots.
        if (o.name() == path) found = const_cast<SceneObject*>(&o);
        return found == nullptr;
    });
    return found;
}

void Engine::registerCamera(Camera& c, detail::LifecycleKey) {
    // A camera already listed keeps its place.
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}

void Engine::unregisterCamera(Camera& c, detail::LifecycleKey) {
    std::erase(cameras_, &c);
}

void Engine::quit() {
    if (application_.quitting_) return;
    // Set first, so a hook that calls quit again returns at once.
    application_.quitting_ = true;
    // Gathered before any hook runs, as hooks may create or destroy objects. Inactive objects are
    // included, but components that never ran awake are left out.
    std::vector<Ref<Component>> all;
    forEachObject(true, [&](const SceneObject& o) {
        for (const auto& c : o.components()) {
            if (c->awoken_) all.emplace_back(c.get());
        }
        return true;
    });
    for (const auto& ref : all) {
        if (Component* c = ref.get())
            invoke(*c, "onApplicationQuit", [&] { c->onApplicationQuit(); });
    }
}

}  // namespace hw
