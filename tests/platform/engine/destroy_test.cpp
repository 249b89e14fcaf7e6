// Refs and destruction: deferred, delayed, immediate, with children, from inside hooks.
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hw {
namespace {

// Reports its hooks to the test: onDestroy adds one to the test's counter, and update runs a
// callback the test may swap or clear between frames. With neither set, it does nothing.
struct Probe : Behaviour {
    int* destroyed = nullptr;
    std::function<void(Probe&)> onUpdate;
    void update() override {
        if (onUpdate) onUpdate(*this);
    }
    void onDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

class DestroyTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().setConsole(false); }
    Engine engine;
};

TEST_F(DestroyTest, DeferredDestroyNullsRefsAtEndOfFrame) {
    auto& obj = engine.createObject("obj");
    Ref<SceneObject> ref(obj);
    Ref<Probe> probe(obj.addComponent<Probe>());
    engine.destroy(obj);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    engine.step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    EXPECT_EQ(ref, nullptr);
    // Operator-> on a dead Ref throws instead of reaching into the destroyed object. The cast to
    // void only discards the unused name.
    EXPECT_THROW((void)ref->name(), DeadObjectError);
}

TEST_F(DestroyTest, DelayedDestroyWaitsForScaledTime) {
    auto& obj = engine.createObject("obj");
    Ref<SceneObject> ref(obj);
    engine.destroy(obj, 0.5f);
    // 24 steps of 0.02 s stay below the 0.5 s delay; the 25th step, after the check, brings the
    // total to 0.5 s and the object goes in that frame.
    for (int i = 0; i < 24; ++i) engine.step(0.02f);  // 0.48 s
    EXPECT_TRUE(ref);
    engine.step(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, DestroyingParentDestroysChildrenAndTheirComponents) {
    int destroyed = 0;
    auto& parent = engine.createObject("parent");
    auto& child = engine.createObject("child", &parent.transform());
    auto& grandChild = engine.createObject("grandChild", &child.transform());
    child.addComponent<Probe>().destroyed = &destroyed;
    grandChild.addComponent<Probe>().destroyed = &destroyed;
    Ref<SceneObject> g(grandChild);
    // The immediate form finishes before it returns, so the checks need no step. The parent has no
    // Probe: the count of 2 comes from the child and the grandchild.
    engine.destroyImmediate(parent);
    EXPECT_FALSE(g);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(engine.activeScene().roots().empty());
}

// A hook of a dying object that gives it a new child, or moves another object under it, takes
// that object down with it.
TEST_F(DestroyTest, ChildrenAddedByDestroyHooksAreDestroyedToo) {
    // This override replaces Probe::onDestroy, so the parent's own component never touches the
    // counter. The expected 2 is the Probe on the new child plus the one on the bystander.
    struct Spawner : Probe {
        std::function<void(Spawner&)> whenDestroyed;
        void onDestroy() override { whenDestroyed(*this); }
    };
    auto& parent = engine.createObject("parent");
    auto& bystander = engine.createObject("bystander");
    int destroyed = 0;
    bystander.addComponent<Probe>().destroyed = &destroyed;
    // Declared out here because the child lives only while the parent is being destroyed; the Ref
    // lets the test see afterwards that it is gone.
    Ref<SceneObject> made;
    parent.addComponent<Spawner>().whenDestroyed = [&](Spawner& s) {
        SceneObject& child = engine.createObject("made", &s.transform());
        child.addComponent<Probe>().destroyed = &destroyed;
        made = Ref<SceneObject>(child);
        bystander.transform().setParent(&s.transform(), false);
    };
    Ref<SceneObject> moved(bystander);
    engine.destroy(parent);
    engine.step(0.016f);
    EXPECT_FALSE(made);
    EXPECT_FALSE(moved);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(DestroyTest, DestroyingTwiceAndDestroyingDeadRefsIsHarmless) {
    int destroyed = 0;
    auto& obj = engine.createObject("obj");
    obj.addComponent<Probe>().destroyed = &destroyed;
    engine.destroy(obj);
    // The second request comes while the first is still pending. onDestroy must run once, and the
    // second step shows that no leftover request fires a frame later.
    engine.destroy(obj);
    engine.step(0.016f);
    engine.step(0.016f);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(DestroyTest, ObjectCanDestroyItselfImmediatelyFromItsOwnUpdate) {
    int destroyed = 0;
    auto& obj = engine.createObject("obj");
    auto& p = obj.addComponent<Probe>();
    p.destroyed = &destroyed;
    // The callback destroys the object whose update is still on the stack, so the component's
    // storage has to last until update returns, while its Ref is already dead after the step.
    p.onUpdate = [](Probe& self) {
        self.engine().destroyImmediate(self.gameObject());
        // Members are still readable until the hook returns.
        (void)self.destroyed;
    };
    Ref<SceneObject> ref(obj);
    engine.step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(destroyed, 1);
    // One more frame makes sure the update pass does not reach the destroyed component again.
    engine.step(0.016f);
}

TEST_F(DestroyTest, DestroyingAComponentLeavesTheObject) {
    auto& obj = engine.createObject("obj");
    Ref<Probe> probe(obj.addComponent<Probe>());
    engine.destroy(*probe);
    engine.step(0.016f);
    EXPECT_FALSE(probe);
    EXPECT_EQ(obj.getComponent<Probe>(), nullptr);
    EXPECT_TRUE(Ref<SceneObject>(obj));
}

TEST_F(DestroyTest, ObjectDestroyedEarlierInFrameGetsNoMoreUpdates) {
    // Creation order matters: a updates before b, so b is destroyed in the same pass before its
    // turn. Created the other way round, b would count one update.
    auto& a = engine.createObject("a");
    auto& b = engine.createObject("b");
    int bUpdates = 0;
    a.addComponent<Probe>().onUpdate = [&](Probe&) { engine.destroyImmediate(b); };
    b.addComponent<Probe>().onUpdate = [&](Probe&) { ++bUpdates; };
    engine.step(0.016f);
    EXPECT_EQ(bUpdates, 0);
}

// Behaviours destroyed while they wait for their start: by an earlier start of the same batch,
// before the frame, and in the frame after the starts (created and destroyed in one update).
// They never start or update; the others start and update in creation order, frame after
// frame.
TEST_F(DestroyTest, BehavioursDestroyedBeforeTheirStartNeverStart) {
    // start and update write through log without a null check, so log has to be set before the
    // first step.
    struct Starter : Behaviour {
        std::vector<std::string>* log = nullptr;
        std::function<void()> onStart;
        void start() override {
            log->push_back("start " + gameObject().name());
            if (onStart) onStart();
        }
        void update() override { log->push_back("update " + gameObject().name()); }
    };
    std::vector<std::string> log;
    // Setting log after addComponent is early enough, because start waits for the next step. The
    // returned reference lets the test reach the component and its object.
    auto starter = [&](const std::string& name) -> Starter& {
        auto& s = engine.createObject(name).addComponent<Starter>();
        s.log = &log;
        return s;
    };
    Starter& a = starter("a");
    starter("b");
    SceneObject& c = starter("c").gameObject();
    SceneObject& d = starter("d").gameObject();
    starter("e");
    // a is first in the batch, so c is destroyed while it still waits for its start in that same
    // batch.
    a.onStart = [&] { engine.destroyImmediate(c); };
    engine.destroyImmediate(d);
    auto& maker = engine.createObject("maker").addComponent<Probe>();
    // Updates run after the frame's starts, so these three would start in the next frame at the
    // earliest, but the deferred destroy removes them at the end of this one.
    maker.onUpdate = [&](Probe&) {
        for (int i = 0; i < 3; ++i)
            engine.destroy(starter("late " + std::to_string(i)).gameObject());
    };
    engine.step(0.016f);
    // Without this the second frame would make three more. With it, that frame shows that none of
    // the earlier ones starts late.
    maker.onUpdate = nullptr;
    engine.step(0.016f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"start a", "start b", "start e", "update a", "update b",
                                        "update e", "update a", "update b", "update e"}));
}

TEST_F(DestroyTest, SingleSceneLoadKeepsOnlyDontDestroyOnLoadObjects) {
    auto& kept = engine.createObject("kept");
    engine.dontDestroyOnLoad(kept);
    Ref<SceneObject> keptRef(kept);
    Ref<SceneObject> goneRef(engine.createObject("gone"));
    // The load takes effect within the call: the Refs are checked without a step. The last check
    // compares addresses, so the kept object is the same one and not a copy.
    engine.loadScene("next");
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(engine.find("kept"), &kept);
}

}  // namespace
}  // namespace hw
