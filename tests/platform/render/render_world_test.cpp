// The render world: which renderers are members, and in which order the renderer sees them.
#include "platform/render/render_world.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register_module.h"
#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace hw::render {
namespace {

struct RenderWorldTest : ::testing::Test {
    RenderWorldTest() { engine.log().setConsole(false); }

    // Names in the order the render world lists its mesh members, asked for anew on each call, so
    // one comparison checks both membership and order.
    std::vector<std::string> meshes() {
        std::vector<std::string> names;
        for (Component* c : RenderWorld::of(engine).members(RenderWorld::Kind::Mesh))
            names.push_back(c->gameObject().name());
        return names;
    }
    // Without a parent the object becomes a root. The component belongs to its object, so the
    // reference is good only until that object is destroyed.
    MeshRenderer& renderer(const std::string& name, Transform* parent = nullptr) {
        return engine.createObject(name, parent).addComponent<MeshRenderer>();
    }

    io::EngineWith<render::registerModule> engine;
};

TEST_F(RenderWorldTest, EnabledRenderersOnActiveObjectsAreMembers) {
    MeshRenderer& a = renderer("a");
    MeshRenderer& b = renderer("b");
    engine.createObject("line").addComponent<LineRenderer>();
    EXPECT_EQ(meshes(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(RenderWorld::of(engine).members(RenderWorld::Kind::Line).size(), 1u);

    a.setEnabled(false);
    EXPECT_EQ(meshes(), (std::vector<std::string>{"b"}));
    a.setEnabled(true);
    // Here the object is switched off while its renderer stays enabled; either switch alone is
    // enough to end membership.
    b.gameObject().setActive(false);
    EXPECT_EQ(meshes(), (std::vector<std::string>{"a"}));
    // A renderer under an inactive parent joins only when the parent is activated.
    SceneObject& group = engine.createObject("group");
    // Switched off before the child exists, so the child's renderer is added under an inactive
    // parent and must not join at that moment.
    group.setActive(false);
    renderer("child", &group.transform());
    EXPECT_EQ(meshes(), (std::vector<std::string>{"a"}));
    group.setActive(true);
    EXPECT_EQ(meshes(), (std::vector<std::string>{"a", "child"}));

    // Takes effect without a step. b is still inactive, which leaves only the child in the list.
    engine.destroyImmediate(a.gameObject());
    EXPECT_EQ(meshes(), (std::vector<std::string>{"child"}));
    // The renderer sits on the child, so destroying the group has to take its descendants out as
    // well. The list is looked at only after a step has run.
    engine.destroy(group);
    engine.step(0.02f);
    EXPECT_TRUE(meshes().empty());
}

TEST_F(RenderWorldTest, MembersAreInSceneOrderWhateverOrderTheyJoined) {
    SceneObject& first = engine.createObject("first");
    SceneObject& second = engine.createObject("second");
    // Added before the first child on purpose: the order of joining is then the reverse of the
    // scene order expected below.
    MeshRenderer& secondChild = renderer("second child", &second.transform());
    MeshRenderer& firstChild = renderer("first child", &first.transform());
    // Depth first over the roots, as a scene walk visits them.
    EXPECT_EQ(meshes(), (std::vector<std::string>{"first child", "second child"}));
    // A change of the hierarchy alone puts them in order again.
    second.transform().setSiblingIndex(0);
    EXPECT_EQ(meshes(), (std::vector<std::string>{"second child", "first child"}));
    // Both children now share one parent, and the newcomer goes behind the child already there, so
    // the list reads the same as before.
    firstChild.transform().setParent(&second.transform(), false);
    EXPECT_EQ(meshes(), (std::vector<std::string>{"second child", "first child"}));
    secondChild.transform().setAsLastSibling();
    EXPECT_EQ(meshes(), (std::vector<std::string>{"first child", "second child"}));
}

// Members that leave are dropped from the lists only when the lists are next read: one that
// leaves and joins again before that is listed once, in its place, and many leaving at once
// take nothing else with them.
TEST_F(RenderWorldTest, LeavingAndJoiningBetweenReadsKeepsEachMemberOnceInOrder) {
    SceneObject& group = engine.createObject("group");
    for (int i = 0; i < 40; ++i) renderer("g" + std::to_string(i), &group.transform());
    MeshRenderer& a = renderer("a");
    renderer("b");
    EXPECT_EQ(meshes().size(), 42u);
    a.setEnabled(false);
    a.setEnabled(true);
    a.gameObject().setActive(false);
    a.gameObject().setActive(true);
    engine.destroyImmediate(group);
    MeshRenderer& c = renderer("c");
    c.setEnabled(false);
    c.setEnabled(true);
    EXPECT_EQ(meshes(), (std::vector<std::string>{"a", "b", "c"}));
}

// A behaviour that is not a renderer: switching it on or off must leave the members as they are.
struct Idle final : Behaviour {};

// Random edits of a scene (renderers and other behaviours switched on and off, objects
// activated, reparented, reordered, moved between scenes, created and destroyed); after each
// the members must be exactly what a walk of the scene finds, in its order.
TEST_F(RenderWorldTest, MembersFollowEveryKindOfEditInSceneOrder) {
    // The fixed seed repeats the same run of edits, so a failing step number can be reached again
    // with the same standard library.
    std::mt19937 random(7);
    // Gives 0 to n - 1, so n must be at least 1. As a condition, pick(3) holds two times in three
    // and pick(3) == 0 once in three.
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    std::vector<Ref<SceneObject>> objects;
    // Destroying one object can take others below it along, so every empty reference is removed
    // before an index is drawn from the list.
    auto live = [&] {
        std::erase_if(objects, [](const Ref<SceneObject>& o) { return !o; });
        return objects.size();
    };
    // The expected answer, worked out from the scene alone. It tests only enabled() itself and
    // relies on forEachObject to pass over inactive objects.
    auto walk = [&](RenderWorld::Kind kind) {
        std::vector<Component*> found;
        engine.forEachObject(false, [&](const SceneObject& o) {
            for (const auto& c : o.components()) {
                auto* r = dynamic_cast<Renderer*>(c.get());
                if (!r || !r->enabled()) continue;
                // Any renderer that is not a LineRenderer counts as a mesh, so the two kinds
                // together cover all enabled renderers.
                const bool line = dynamic_cast<LineRenderer*>(r) != nullptr;
                if (line == (kind == RenderWorld::Kind::Line)) found.push_back(c.get());
            }
            return true;
        });
        return found;
    };
    Scene& second = engine.loadScene("second", LoadSceneMode::Additive);
    for (int step = 0; step < 600; ++step) {
        const std::size_t n = live();
        // Null only when no object is left. The switch then takes case 0, the one case that allows
        // for a null o.
        SceneObject* o = n ? objects[std::size_t(pick(int(n)))].get() : nullptr;
        // Below four live objects a new one is always made; otherwise the nine outcomes 0 to 8 are
        // equally likely, with 8 going to default.
        switch (n < 4 ? 0 : pick(9)) {
            case 0: {  // a new object, maybe with a renderer, under another
                Transform* parent = o && pick(2) ? &o->transform() : nullptr;
                SceneObject& made = engine.createObject("o" + std::to_string(step), parent);
                // The three draws are independent, so one object may carry a mesh renderer, a line
                // renderer and an Idle together, or none of them.
                if (pick(3)) made.addComponent<MeshRenderer>();
                if (pick(3) == 0) made.addComponent<Idle>();
                if (pick(4) == 0) made.addComponent<LineRenderer>();
                objects.emplace_back(&made);
                break;
            }
            case 1:
                if (auto* r = o->getComponent<MeshRenderer>()) r->setEnabled(!r->enabled());
                break;
            case 2:
                if (auto* b = o->getComponent<Idle>()) b->setEnabled(!b->enabled());
                break;
            case 3:
                o->setActive(!o->activeSelf());
                break;
            case 4: {
                SceneObject* p = objects[std::size_t(pick(int(n)))].get();
                // An object must not end up below itself, so it is never its own new parent, nor
                // is anything already under it.
                if (p != o && !p->transform().isChildOf(o->transform()))
                    o->transform().setParent(pick(4) ? &p->transform() : nullptr, pick(2) == 0);
                break;
            }
            case 5:
                // Drawn without regard to the number of siblings, so the index may lie past the
                // last one.
                o->transform().setSiblingIndex(pick(4));
                break;
            case 6:
                // Only roots change scene; a child stays with its parent.
                if (!o->transform().parent())
                    engine.moveToScene(*o, pick(2) ? second : engine.activeScene());
                break;
            case 7:
                // The extra draw makes destruction rarer than creation, so the scene tends to grow
                // over the run.
                if (pick(3) == 0) engine.destroyImmediate(*o);
                break;
            default:
                // The object may already have a mesh renderer, so the order of components within
                // one object is tested too.
                o->addComponent<MeshRenderer>();
                break;
        }
        // Several edits between two frames as often as one.
        if (pick(2)) continue;
        for (auto kind : {RenderWorld::Kind::Mesh, RenderWorld::Kind::Line}) {
            // Compares the component pointers one by one, so a missing, surplus or misplaced
            // member fails.
            ASSERT_EQ(RenderWorld::of(engine).members(kind), walk(kind)) << "step " << step;
        }
    }
}

}  // namespace
}  // namespace hw::render
