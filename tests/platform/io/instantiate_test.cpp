/*
 * Copies object trees and checks what the copies point to, when their hooks run, where they are
 * placed and what a failed copy leaves behind. References within the copied tree must move to the
 * copy, while assets and objects outside it stay shared. The source is mostly a template loaded
 * from a file, but a live object can be copied in the same way.
 */
#include "io_fixture.h"
#include "test_types.h"

#include "platform/io/instantiate.h"
#include "platform/io/scene_file.h"

namespace hw::io::test {
namespace {

using InstantiateTest = IoTest;

// The path must exist below the object, since the result of find is used without a check.
SceneObject& child(SceneObject& o, const char* path) {
    return o.transform().find(path)->gameObject();
}

TEST_F(InstantiateTest, InternalReferencesPointAtTheCopyExternalOnesStay) {
    SceneObject& templ = loadTemplate(engine, "Templates/Window.json");
    SceneObject& outside = engine.createObject("Outside");
    auto* tp = templ.getComponent<Probe>();
    tp->target = &outside;
    // Changed on the template after loading, so the copy has to take over the current state and
    // not what the file says.
    child(templ, "TopBar/Close").getComponent<Probe>()->setEnabled(false);

    SceneObject& copy = instantiate(templ, Vec3(1, 2, 3), math::euler(0, 90, 0));
    EXPECT_EQ(copy.name(), "Window (Clone)");
    EXPECT_EQ(&copy.scene(), &engine.activeScene());
    SceneObject& topBar = child(copy, "TopBar");
    SceneObject& close = child(copy, "TopBar/Close");
    SceneObject& min = child(copy, "TopBar/Min");

    auto* p = copy.getComponent<Probe>();
    EXPECT_EQ(p->peer.get(), close.getComponent<Probe>());
    // Stops the test on a wrong size, because the next lines index both entries.
    ASSERT_EQ(p->peers.size(), 2u);
    EXPECT_EQ(p->peers[0].get(), close.getComponent<Probe>());
    EXPECT_EQ(p->peers[1].get(), min.getComponent<Probe>());
    EXPECT_EQ(p->anchor.get(), &topBar.transform());
    EXPECT_EQ(p->info.owner.get(), &topBar);  // inside a record
    // Shared asset, external object: kept.
    EXPECT_EQ(p->swatch.get(), tp->swatch.get());
    EXPECT_EQ(p->info.swatch.get(), tp->info.swatch.get());
    EXPECT_EQ(p->target.get(), &outside);
    // The template is untouched.
    EXPECT_EQ(tp->peer.get(), child(templ, "TopBar/Close").getComponent<Probe>());

    EXPECT_EQ(close.getComponent<Probe>()->label, "close");
    EXPECT_FALSE(close.getComponent<Probe>()->enabled());
    EXPECT_FALSE(min.activeSelf());
    EXPECT_EQ(copy.layer(), 5);
    // The bar sits 0.5 above the window, so 2 becomes 2.5; the turn about y does not affect an
    // offset along y.
    EXPECT_TRUE(math::approxEqual(topBar.transform().position(), Vec3(1, 2.5f, 3)));
    EXPECT_TRUE(math::approxEqual(copy.transform().rotation(), math::euler(0, 90, 0)));
}

TEST_F(InstantiateTest, AwakeAndEnableRunAfterTheWholeCopyExists) {
    // The list is shared by all Recorders and outlasts a test, so earlier entries have to go
    // first.
    Recorder::events().clear();
    SceneObject& templ = loadTemplate(engine, "Templates/Window.json");
    EXPECT_TRUE(Recorder::events().empty());  // templates never wake
    instantiate(templ);
    // Scene order; every peer (also ones further down) is already the live copy's. The
    // inactive Min wakes later, when it is activated.
    EXPECT_EQ(Recorder::events(),
              (std::vector<std::string>{"awake Window (Clone) peer", "enable Window (Clone)",
                                        "awake TopBar peer", "enable TopBar", "awake Close peer",
                                        "enable Close"}));
}

TEST_F(InstantiateTest, ParentPoseAndName) {
    SceneObject& templ = loadTemplate(engine, "Templates/Window.json");
    SceneObject& holder = engine.createObject("Holder");
    holder.transform().setPosition({10, 0, 0});

    // Without a position the template's local pose is kept under the new parent, which puts the
    // copy at the holder's x of 10. The form with a position takes it as a world position, so the
    // holder has no influence on (0,1,0) further down.
    SceneObject& named = instantiate(templ, std::string("Named"), &holder.transform());
    EXPECT_EQ(named.name(), "Named");
    EXPECT_EQ(named.transform().parent(), &holder.transform());
    EXPECT_TRUE(
        math::approxEqual(named.transform().position(), Vec3(10, 0, 0)));  // local pose kept

    SceneObject& placed = instantiate(templ, Vec3(0, 1, 0), math::identity(), &holder.transform());
    EXPECT_TRUE(math::approxEqual(placed.transform().position(), Vec3(0, 1, 0)));  // world pose

    // A copy of a live copy: its internal references follow it again.
    SceneObject& again = instantiate(placed);
    // The suffix is added to whatever name the source has, so copying a copy repeats it.
    EXPECT_EQ(again.name(), "Window (Clone) (Clone)");
    EXPECT_EQ(again.getComponent<Probe>()->peer.get(),
              child(again, "TopBar/Close").getComponent<Probe>());
}

class Unregistered : public Component {};

TEST_F(InstantiateTest, UnregisteredComponentFailsAndLeavesNothing) {
    SceneObject& source = engine.createObject("Source");
    engine.createObject("Kid", &source.transform()).addComponent<Unregistered>();
    // Counted after the source and its child exist; an equal count later means that each object
    // made for the failed copy is gone again.
    const std::size_t objects = engine.objectCount();
    try {
        instantiate(source);
        FAIL() << "copied";
    } catch (const std::logic_error& e) {
        // The message names the object that carries the component, by its full path, and not the
        // root that was to be copied.
        EXPECT_NE(std::string(e.what()).find("'Source/Kid'"), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine.objectCount(), objects);
    EXPECT_TRUE(engine.staging().roots().empty());
}

}  // namespace
}  // namespace hw::io::test
