// Singleton access: binding, creation on demand, shutting down, per-type and per-engine state.
#include "core/to_singleton.h"

#include "platform/engine/engine.h"

#include <gtest/gtest.h>

namespace hw::core {

// A singleton with some state: value starts at 0, so a changed value tells a kept instance from a
// newly created one.
class Alpha : public ToSingleton<Alpha> {
public:
    int value = 0;
};
class Beta : public ToSingleton<Beta> {};

// Asks for its own instance while it is being created, as a manager's awake may.
class Reentrant : public ToSingleton<Reentrant> {
public:
    // Holds what Instance() returned inside awake, to be compared with the instance the outer
    // lookup returns.
    Reentrant* seenInAwake = nullptr;
    void awake() override { seenInAwake = Instance(); }
};

namespace {

// The exact warning; the tests count it to see how many lookups were refused.
constexpr const char* kAlphaGone =
    "[Singleton] Instance 'Alpha' already destroyed. Returning null.";

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() { engine.log().setConsole(false); }
    // Instance() takes no engine, so lookups go to the current one. A fresh engine for each test
    // keeps a shutdown in one from reaching the next.
    Engine engine;
};

TEST_F(SingletonTest, CreatesANamedInstanceOnDemandThatSurvivesSceneLoads) {
    Alpha* a = Alpha::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject().name(), "Alpha (Singleton)");
    EXPECT_EQ(a->value, 0);
    EXPECT_EQ(Alpha::Instance(), a);

    engine.loadScene("next");
    EXPECT_EQ(Alpha::Instance(), a);
    EXPECT_EQ(engine.log().count(kAlphaGone), 0u);
}

TEST_F(SingletonTest, BindsTheInstanceTheSceneHoldsWithoutMarkingIt) {
    // Added before the first lookup, so Instance() has something to find. The unchanged name shows
    // that it was adopted as it is, and it gets no protection from scene loads.
    Alpha& inScene = engine.createObject("Manager").addComponent<Alpha>();
    EXPECT_EQ(Alpha::Instance(), &inScene);
    EXPECT_EQ(inScene.gameObject().name(), "Manager");
    engine.loadScene("next");
    EXPECT_EQ(Alpha::Instance(), nullptr);  // destroyed with its scene: shutting down
}

TEST_F(SingletonTest, DestroyingAnyInstanceShutsTheTypeDownWithAWarning) {
    Alpha& first = engine.createObject("A1").addComponent<Alpha>();
    Alpha& second = engine.createObject("A2").addComponent<Alpha>();
    Alpha* bound = Alpha::Instance();
    ASSERT_TRUE(bound == &first || bound == &second);
    // Destroys the instance that is not bound. The bound one is still alive, yet the type must
    // shut down.
    engine.destroyImmediate(bound == &first ? second.gameObject() : first.gameObject());

    EXPECT_EQ(Alpha::Instance(), nullptr);
    EXPECT_EQ(Alpha::Instance(), nullptr);
    // Two refused lookups, two warnings: the message is repeated for each call, not logged once.
    EXPECT_EQ(engine.log().count(kAlphaGone), 2u);
}

// No lookup comes before quit, so nothing is bound; the shutdown must not depend on a binding. The
// living component is not returned either.
TEST_F(SingletonTest, QuitShutsDownAlsoATypeNeverLookedUp) {
    engine.createObject("A").addComponent<Alpha>();
    engine.quit();
    EXPECT_EQ(Alpha::Instance(), nullptr);
    EXPECT_EQ(engine.log().count(kAlphaGone), 1u);
}

TEST_F(SingletonTest, TypesNeverShareFlagLockOrInstance) {
    Beta* beta = Beta::Instance();
    // Alpha is created by this lookup and destroyed at once, which shuts down Alpha while Beta
    // stays bound.
    engine.destroyImmediate(Alpha::Instance()->gameObject());
    EXPECT_EQ(Alpha::Instance(), nullptr);
    EXPECT_EQ(Beta::Instance(), beta);
}

// The inner lookup runs while the outer one is still creating the object. It must neither block on
// a lock the outer call holds nor create a second component, hence the count of 1.
TEST_F(SingletonTest, ReentrantLookupDuringCreationFindsTheNewComponent) {
    Reentrant* r = Reentrant::Instance();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->seenInAwake, r);
    EXPECT_EQ(engine.findObjectsOfType<Reentrant>().size(), 1u);
}

// The first engine is quit and destroyed before the second exists. Neither its shutdown nor its
// old pointer may carry over: the new instance must belong to the second engine.
TEST(SingletonRunTest, EachEngineRunStartsUnboundAndNotShuttingDown) {
    {
        Engine first;
        first.log().setConsole(false);
        ASSERT_NE(Alpha::Instance(), nullptr);
        first.quit();
        EXPECT_EQ(Alpha::Instance(), nullptr);
    }
    Engine second;
    second.log().setConsole(false);
    Alpha* a = Alpha::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(&a->engine(), &second);
    EXPECT_EQ(Alpha::boundInstance(), a);
}

TEST(SingletonRunTest, AnEngineKeepsItsBindingWhileAnotherComesAndGoes) {
    Engine outer;
    outer.log().setConsole(false);
    Alpha* a = Alpha::Instance();
    ASSERT_NE(a, nullptr);
    // Marks the outer engine's instance; one created anew after the inner engine is gone would
    // read 0.
    a->value = 7;
    {
        Engine inner;  // current while it lives
        inner.log().setConsole(false);
        Alpha* b = Alpha::Instance();
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b, a);
        EXPECT_EQ(&b->engine(), &inner);
    }  // the inner engine's instance is destroyed, and its type shuts down there only
    // Once the inner engine is destroyed the outer one is current again, with its binding intact
    // and no warning in its log.
    EXPECT_EQ(Alpha::Instance(), a);
    EXPECT_EQ(Alpha::Instance()->value, 7);
    EXPECT_EQ(outer.log().count(kAlphaGone), 0u);
}

}  // namespace
}  // namespace hw::core
