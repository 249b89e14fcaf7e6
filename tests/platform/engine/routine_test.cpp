// Routines: first step at once, each awaitable resumes at its frame step, ending rules.
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

// Both hooks write through the pointer unchecked, so whoever adds a Host must set trace before the
// next step.
struct Host : Behaviour {
    std::vector<std::string>* trace = nullptr;
    void update() override { trace->push_back("update"); }
    void lateUpdate() override { trace->push_back("lateUpdate"); }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log().setConsole(false);
        host = &engine.createObject("host").addComponent<Host>();
        host->trace = &trace;
        beforeRender =
            engine.application().onBeforeRender.subscribe([this] { trace.push_back("render"); });
    }
    Engine engine;
    Host* host = nullptr;
    std::vector<std::string> trace;
    // Declared last and therefore destroyed first, while the engine and the trace that its
    // callback writes to still exist.
    Connection beforeRender;
};

// Holds references to the caller's trace and counter across its suspensions, so both have to
// outlive the routine.
Routine record(std::vector<std::string>& t, int& steps) {
    t.push_back("first");
    ++steps;
    co_await NextFrame{};
    t.push_back("afterNextFrame");
    ++steps;
    co_await EndOfFrame{};
    t.push_back("afterEndOfFrame");
    ++steps;
}

// The first entry appears without a step. In frame 1 the routine resumes after update and again
// after render; it has then ended, so frame 2 shows the host's hooks and the render alone.
TEST_F(RoutineTest, AwaitablesResumeAtTheirSteps) {
    int steps = 0;
    host->startRoutine(record(trace, steps));
    EXPECT_EQ(trace, std::vector<std::string>{"first"});  // synchronous first step
    engine.step(0.016f);
    engine.step(0.016f);
    const std::vector<std::string> expected = {
        "first",      "update",     "afterNextFrame",
        "lateUpdate", "render",     "afterEndOfFrame",  // frame 1
        "update",     "lateUpdate", "render"};          // frame 2
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, NextFrameAwaitedDuringUpdateResumesNextFrameNotThisOne) {
    int resumed = 0;
    std::uint64_t resumedFrame = 0;
    struct Starter : Behaviour {
        std::function<void()> fn;
        void update() override {
            // Empties fn before calling it, so the callback runs in one update only, and the
            // callable stays alive in the temporary while it runs.
            if (fn) std::exchange(fn, nullptr)();
        }
    };
    auto& s = engine.createObject("s").addComponent<Starter>();
    s.fn = [&] {
        // Everything the routine needs is passed as a parameter, because parameters live in the
        // coroutine's own frame. Captures would live in the lambda object, which is gone when the
        // routine resumes.
        s.startRoutine([](int& r, std::uint64_t& f, Engine& e) -> Routine {
            co_await NextFrame{};
            ++r;
            f = e.time().frameCount;
        }(resumed, resumedFrame, engine));
    };
    engine.step(0.016f);
    // The routine began during update, ahead of the point in frame 1 where waiting routines
    // resume. It must still be skipped there and resume in frame 2.
    EXPECT_EQ(resumed, 0);
    engine.step(0.016f);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(resumedFrame, 2u);
}

// If an await made during the end-of-frame step were served in that same step, the list would read
// 1, 1, 1 instead of 1, 2, 3.
TEST_F(RoutineTest, EndOfFrameAwaitedAtEndOfFrameWaitsForTheNextFrame) {
    std::vector<std::uint64_t> frames;
    host->startRoutine([](std::vector<std::uint64_t>& f, Engine& e) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await EndOfFrame{};
            f.push_back(e.time().frameCount);
        }
    }(frames, engine));
    for (int i = 0; i < 3; ++i) engine.step(0.016f);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, SecondsUseScaledTime) {
    bool done = false;
    host->startRoutine([](bool& d) -> Routine {
        co_await Seconds{0.75};
        d = true;
    }(done));
    engine.time().timeScale = 0.5f;
    // Each step of 0.02 s counts as 0.01 s at half speed, so 74 steps stay below 0.75 and two more
    // reach 0.76. Being a step away on either side keeps float rounding from deciding the result.
    for (int i = 0; i < 74; ++i) engine.step(0.02f);  // 0.74 s scaled
    EXPECT_FALSE(done);
    for (int i = 0; i < 2; ++i) engine.step(0.02f);
    EXPECT_TRUE(done);
}

// The parent resumes in the same step in which its child ends, not a frame later: a single step
// after the flag is set yields both entries, and the scheduler is then empty.
TEST_F(RoutineTest, UntilAndNestedRoutines) {
    bool flag = false;
    std::vector<std::string> t;
    auto child = [](std::vector<std::string>& t, bool& flag) -> Routine {
        t.push_back("child start");
        co_await Until{[&] { return flag; }};
        t.push_back("child done");
    };
    host->startRoutine([](std::vector<std::string>& t, Routine c) -> Routine {
        co_await std::move(c);
        t.push_back("parent after child");
    }(t, child(t, flag)));
    engine.step(0.016f);
    EXPECT_EQ(t, std::vector<std::string>{"child start"});
    flag = true;
    engine.step(0.016f);
    EXPECT_EQ(t, (std::vector<std::string>{"child start", "child done", "parent after child"}));
    EXPECT_EQ(engine.scheduler().count(), 0u);
}

// Counts its first run and each resumption, and never ends by itself, so a count that stands still
// means the routine was stopped.
Routine forever(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, StopByHandleAndStoppingFinishedRoutinesIsHarmless) {
    int n = 0;
    RoutineHandle h = host->startRoutine(forever(n));
    engine.step(0.016f);
    host->stopRoutine(h);
    const int at = n;
    engine.step(0.016f);
    EXPECT_EQ(n, at);
    // The handle now refers to a stopped routine, and the next one never referred to any; both
    // calls must do nothing.
    host->stopRoutine(h);
    host->stopRoutine(RoutineHandle{});
}

TEST_F(RoutineTest, RoutinesEndWhenTheirObjectIsDeactivatedOrDestroyed) {
    int a = 0, b = 0;
    auto& other = engine.createObject("other").addComponent<Host>();
    other.trace = &trace;
    host->startRoutine(forever(a));
    other.startRoutine(forever(b));
    host->gameObject().setActive(false);
    engine.destroy(other.gameObject());
    engine.step(0.016f);
    engine.step(0.016f);
    // Just the first, immediate run counts, since deactivation ended the routine before any step.
    // The destroyed object's routine may reach 2, because destroy leaves room for one more
    // resumption before the object goes.
    EXPECT_EQ(a, 1);
    EXPECT_LE(b, 2);
    EXPECT_EQ(engine.scheduler().count(), 0u);
    // Reactivating does not bring the routine back, and starting on an inactive object fails.
    EXPECT_FALSE(host->startRoutine(forever(a)));
    EXPECT_EQ(engine.log().countContaining("could not be started"), 1u);
}

// The throw comes after an await, so it happens inside the engine's step and not in startRoutine.
// The second step shows that the failed routine is not resumed and not logged again.
TEST_F(RoutineTest, ExceptionInRoutineIsLoggedWithOwner) {
    host->startRoutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }());
    engine.step(0.016f);
    engine.step(0.016f);
    EXPECT_EQ(engine.log().countContaining("routine failed"), 1u);
    EXPECT_EQ(engine.log().countContaining("'host'"), 1u);
    EXPECT_EQ(engine.scheduler().count(), 0u);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnerEndsSafely) {
    host->startRoutine([](Host& h) -> Routine {
        co_await NextFrame{};
        // Destroys the owner while the routine's own code is still running. The frame must survive
        // until the next await, where the routine ends for good; the further steps give a wrong
        // resumption the chance to show.
        h.engine().destroyImmediate(h.gameObject());
        co_await NextFrame{};
        ADD_FAILURE() << "resumed after its owner was destroyed";
    }(*host));
    engine.step(0.016f);
    engine.step(0.016f);
    engine.step(0.016f);
    EXPECT_EQ(engine.scheduler().count(), 0u);
}

}  // namespace
}  // namespace hw
