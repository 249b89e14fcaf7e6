// The render world: which renderers are members, and in which order the renderer sees them.
#include "platform/render/render_world.h"
#include "platform/engine/engine.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hw::render {
namespace {

struct RenderWorldTest : ::testing::Test {
    RenderWorldTest() { engine.log().setConsole(false); }

    std::vector<std::string> meshes() {
        std::vector<std::string> names;
        for (Component* c : RenderWorld::of(engine).members(RenderWorld::Kind::Mesh))
            names.push_back(c->gameObject().name());
        return names;
    }
    MeshRenderer& renderer(const std::string& name, Transform* parent = nullptr) {
        return engine.createObject(name, parent).addComponent<MeshRenderer>();
    }

    Engine engine;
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
    b.gameObject().setActive(false);
    EXPECT_EQ(meshes(), (std::vector<std::string>{"a"}));
    // A renderer under an inactive parent joins only when the parent is activated.
    SceneObject& group = engine.createObject("group");
    group.setActive(false);
    renderer("child", &group.transform());
    EXPECT_EQ(meshes(), (std::vector<std::string>{"a"}));
    group.setActive(true);
    EXPECT_EQ(meshes(), (std::vector<std::string>{"a", "child"}));

    engine.destroyImmediate(a.gameObject());
    EXPECT_EQ(meshes(), (std::vector<std::string>{"child"}));
    engine.destroy(group);
    engine.step(0.02f);
    EXPECT_TRUE(meshes().empty());
}

TEST_F(RenderWorldTest, MembersAreInSceneOrderWhateverOrderTheyJoined) {
    SceneObject& first = engine.createObject("first");
    SceneObject& second = engine.createObject("second");
    MeshRenderer& secondChild = renderer("second child", &second.transform());
    MeshRenderer& firstChild = renderer("first child", &first.transform());
    // Depth first over the roots, as a scene walk visits them.
    EXPECT_EQ(meshes(), (std::vector<std::string>{"first child", "second child"}));
    // A change of the hierarchy alone puts them in order again.
    second.transform().setSiblingIndex(0);
    EXPECT_EQ(meshes(), (std::vector<std::string>{"second child", "first child"}));
    firstChild.transform().setParent(&second.transform(), false);
    EXPECT_EQ(meshes(), (std::vector<std::string>{"second child", "first child"}));
    secondChild.transform().setAsLastSibling();
    EXPECT_EQ(meshes(), (std::vector<std::string>{"first child", "second child"}));
}

}  // namespace
}  // namespace hw::render
