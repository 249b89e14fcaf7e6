// Frame order, lifecycle hooks and exception isolation.
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hw {
namespace {

// Points at the log of the running test, and is null outside SetUp to TearDown, when trace does
// nothing.
std::vector<std::string>* gTrace = nullptr;

void trace(const std::string& s) {
    if (gTrace) gTrace->push_back(s);
}

// The tag of the next Recorder, so hooks that run inside addComponent already know it.
std::string gNextTag = "r";
// Off by default so that tests of the other hooks need not list fixed steps in their expected
// logs.
bool gTraceFixed = false;

class Recorder : public Behaviour {
public:
    // Copied when the component is constructed, so a later change of gNextTag leaves existing
    // recorders alone.
    std::string tag = gNextTag;
    void awake() override { trace(tag + ".awake"); }
    void onEnable() override { trace(tag + ".onEnable"); }
    void start() override { trace(tag + ".start"); }
    void fixedUpdate() override {
        if (gTraceFixed) trace(tag + ".fixedUpdate");
    }
    void update() override {
        // Traced before the callback runs, so whatever the callback causes is logged after this
        // update.
        trace(tag + ".update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { trace(tag + ".lateUpdate"); }
    void onDisable() override { trace(tag + ".onDisable"); }
    void onDestroy() override { trace(tag + ".onDestroy"); }
    std::function<void(Recorder&)> onUpdate;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log().setConsole(false);
        gTrace = &log;
    }
    void TearDown() override {
        // The members are destroyed after TearDown, log before engine. With the pointer cleared, a
        // hook that runs while the engine goes cannot write to the dead vector.
        gTrace = nullptr;
        gTraceFixed = false;
        gNextTag.assign(1, 'r');
    }
    // The "added" line is written once addComponent has returned, so entries before it are hooks
    // that ran inside the call and entries after it came later.
    Recorder& add(SceneObject& o, std::string tag) {
        gNextTag = tag;
        auto& r = o.addComponent<Recorder>();
        trace("added " + r.tag);
        return r;
    }
    Engine engine;
    std::vector<std::string> log;
};

TEST_F(EngineTest, FrameStepsRunInOrder) {
    gTraceFixed = true;
    auto& obj = engine.createObject("obj");
    auto& r = add(obj, "r");
    // The lambda captures nothing, which matters: the closure is gone after this statement while
    // the coroutine goes on, and captures would live in the closure, not in the coroutine.
    r.startRoutine([]() -> Routine {
        for (;;) {
            trace("routine.nextFrame");
            co_await NextFrame{};
        }
    }());
    r.startRoutine([]() -> Routine {
        for (;;) {
            co_await EndOfFrame{};
            trace("routine.endOfFrame");
        }
    }());
    // The connection has to be kept in a variable, because the handler is removed when its
    // connection goes.
    const Connection connection =
        engine.application().onBeforeRender.subscribe([] { trace("beforeRender"); });
    engine.destroy(obj, 0.015f);  // due in the first frame of 0.02 s
    // Drops the awake, onEnable and "added" lines of the setup, leaving just the one frame.
    log.clear();
    engine.step(0.02f);
    // The 0.015 s delay has passed within this 0.02 s frame, yet the object still gets all its
    // hooks and routines; onDisable and onDestroy come after the end-of-frame routines.
    const std::vector<std::string> expected = {
        "r.start",      "r.fixedUpdate",      "r.update",    "routine.nextFrame", "r.lateUpdate",
        "beforeRender", "routine.endOfFrame", "r.onDisable", "r.onDestroy"};
    EXPECT_EQ(log, expected);
}

TEST_F(EngineTest, CreationRunsAwakeAndOnEnableAtOnceAndStartNextFrame) {
    auto& obj = engine.createObject("obj");
    add(obj, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.onEnable", "added a"}));
    log.clear();
    engine.step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.update", "a.lateUpdate"}));
}

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsNextFrame) {
    auto& obj = engine.createObject("obj");
    auto& a = add(obj, "a");
    bool added = false;
    a.onUpdate = [&](Recorder& self) {
        // Lets the callback add one component only; otherwise the second frame would add another b
        // and log its awake and onEnable too.
        if (added) return;
        added = true;
        gNextTag = "b";
        self.gameObject().addComponent<Recorder>();
    };
    engine.step(0.016f);
    log.clear();
    engine.step(0.016f);
    // b.start comes before a.update because a frame runs its pending starts ahead of the updates.
    // b's awake and onEnable ran in the first frame and were cleared.
    EXPECT_EQ(log, (std::vector<std::string>{"b.start", "a.update", "b.update", "a.lateUpdate",
                                             "b.lateUpdate"}));
}

TEST_F(EngineTest, ExecutionOrderDecidesStartAndUpdateOrder) {
    // Lower values run first. The components are added as late, normal, early, the reverse of the
    // expected order, so running them in the order they were added would fail the test.
    struct Late : Recorder {
        int executionOrder() const override { return 100; }
    };
    struct Early : Recorder {
        int executionOrder() const override { return -100; }
    };
    auto& obj = engine.createObject("obj");
    // add() makes plain Recorders only, so for the derived types the tag is set by hand before
    // each addComponent.
    gNextTag = "late";
    obj.addComponent<Late>();
    add(obj, "normal");
    gNextTag = "early";
    obj.addComponent<Early>();
    log.clear();
    engine.step(0.016f);
    const std::vector<std::string> expected = {
        "early.start", "normal.start",     "late.start",        "early.update",   "normal.update",
        "late.update", "early.lateUpdate", "normal.lateUpdate", "late.lateUpdate"};
    EXPECT_EQ(log, expected);
}

TEST_F(EngineTest, InactiveObjectDefersAwakeUntilActivated) {
    auto& obj = engine.createObject("obj");
    obj.setActive(false);
    add(obj, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"added a"}));
    engine.step(0.016f);
    // Still just the "added" line: a whole frame ran no awake, start or update on the inactive
    // object.
    EXPECT_EQ(log.size(), 1u);
    // No step follows, so awake and onEnable must run inside setActive itself.
    obj.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"added a", "a.awake", "a.onEnable"}));
}

TEST_F(EngineTest, DeactivatingParentDisablesChildrenAndStopsTheirUpdates) {
    auto& parent = engine.createObject("parent");
    auto& child = engine.createObject("child", &parent.transform());
    add(child, "c");
    engine.step(0.016f);
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays set; only its state in the hierarchy follows the parent. That is
    // why activating the parent is enough to bring the child back.
    EXPECT_TRUE(child.activeSelf());
    log.clear();
    engine.step(0.016f);
    EXPECT_TRUE(log.empty());
    parent.setActive(true);
    // Awake belongs to the first activation and is not repeated.
    EXPECT_EQ(log, (std::vector<std::string>{"c.onEnable"}));
}

TEST_F(EngineTest, DisabledBehaviourGetsAwakeButNoStartUntilEnabled) {
    auto& obj = engine.createObject("obj");
    obj.setActive(false);
    auto& a = add(obj, "a");
    // Switched off while the object is still inactive, before any hook has run, so activating the
    // object gives awake alone and onEnable waits for setEnabled(true).
    a.setEnabled(false);
    obj.setActive(true);
    engine.step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"added a", "a.awake"}));
    a.setEnabled(true);
    engine.step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"added a", "a.awake", "a.onEnable", "a.start",
                                             "a.update", "a.lateUpdate"}));
}

TEST_F(EngineTest, ThrowingHookIsLoggedAndOtherComponentsStillRun) {
    struct Thrower : Behaviour {
        void update() override { throw std::runtime_error("boom"); }
    };
    auto& obj = engine.createObject("Thrower object");
    obj.addComponent<Thrower>();
    // Added after the Thrower, so its update comes later in the same pass and shows that the pass
    // went on after the exception.
    add(obj, "after");
    engine.step(0.016f);
    EXPECT_NE(std::find(log.begin(), log.end(), "after.update"), log.end());
    // ASSERT rather than EXPECT: without a matching line the search below would return end(),
    // which is then dereferenced.
    ASSERT_EQ(engine.log().countContaining("boom"), 1u);
    const auto lines = engine.log().lines();
    const auto line = std::find_if(lines.begin(), lines.end(), [](const LogLine& l) {
        return l.text.find("boom") != std::string::npos;
    });
    EXPECT_EQ(line->level, LogLevel::Error);
    EXPECT_NE(line->text.find("Thrower"), std::string::npos);
    EXPECT_NE(line->text.find("'Thrower object'"), std::string::npos);
}

TEST_F(EngineTest, DeactivatingOwnObjectDuringUpdateIsSafe) {
    auto& a = engine.createObject("a");
    auto& b = engine.createObject("b");
    // b is switched off in the first frame, and the callback repeats the call on the inactive
    // object in the second. The log is cleared in between, so the zero count speaks for the second
    // frame.
    add(a, "a").onUpdate = [&](Recorder&) { b.setActive(false); };
    add(b, "b");
    engine.step(0.016f);
    log.clear();
    engine.step(0.016f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.update"), 0);
}

// Types that declare some of the per-frame hooks, themselves or through a base between them
// and Behaviour, get exactly those; a behaviour handed over without its type known gets all.
// A behaviour switched off by an earlier one in the same pass is skipped in that pass.
TEST_F(EngineTest, EachBehaviourRunsTheFrameHooksItsTypeDeclares) {
    struct OnlyLate : Behaviour {
        void lateUpdate() override { trace("late.lateUpdate"); }
    };
    // Inherits lateUpdate with its fixed text, so the expected logs hold "late.lateUpdate" twice,
    // once for each of the two components.
    struct Derived : OnlyLate {
        void update() override { trace("derived.update"); }
    };
    struct Plain : Behaviour {};
    SceneObject& o = engine.createObject("o");
    o.addComponent<OnlyLate>();
    o.addComponent<Derived>();
    Recorder& known = add(o, "known");
    // Has to be set before make_unique, since the tag is copied when the Recorder is constructed.
    gNextTag = "handed";
    o.addComponent(std::make_unique<Recorder>());
    // Added after known, on another object, so its turn in the update pass comes after the
    // callback that switches it off.
    Recorder& off = add(engine.createObject("p"), "off");
    known.onUpdate = [&](Recorder&) { off.setEnabled(false); };
    // Declares no hooks, so it must leave no line in the log.
    o.addComponent<Plain>();
    engine.step(0.016f);
    log.clear();
    engine.step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"derived.update", "known.update", "handed.update",
                                             "late.lateUpdate", "late.lateUpdate",
                                             "known.lateUpdate", "handed.lateUpdate"}));
    log.clear();
    off.setEnabled(true);
    // Otherwise known would switch off down again before its turn, and the expected off.update and
    // off.lateUpdate would be missing.
    known.onUpdate = nullptr;
    engine.step(0.016f);
    // off.onEnable comes from setEnabled, before the step. No off.start follows, as the behaviour
    // had already been through its first enabling.
    EXPECT_EQ(log, (std::vector<std::string>{"off.onEnable", "derived.update", "known.update",
                                             "handed.update", "off.update", "late.lateUpdate",
                                             "late.lateUpdate", "known.lateUpdate",
                                             "handed.lateUpdate", "off.lateUpdate"}));
}

TEST_F(EngineTest, QuitReachesEveryComponent) {
    struct Quitter : Behaviour {
        int* count;
        void onApplicationQuit() override { ++*count; }
    };
    int count = 0;
    auto& a = engine.createObject("a");
    a.addComponent<Quitter>().count = &count;
    auto& b = engine.createObject("b");
    b.addComponent<Quitter>().count = &count;
    engine.quit();
    // A repeated quit must not run the hooks again: the count stays at 2, one for each component,
    // instead of reaching 4.
    engine.quit();
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(engine.application().isQuitting());
}

}  // namespace
}  // namespace hw
