// Materials, shaders' declared properties and the renderers' own instances.
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register_module.h"
#include "platform/render/sorting_layers.h"
#include "platform/render/test_shader.h"

#include <gtest/gtest.h>

namespace hw::render {
namespace {

// Checks how a material's own values, its shader's defaults and the shader's declarations combine,
// and how renderers and mesh filters replace a shared asset with a private copy on first access.
// Tests that need scene objects get a fresh engine from the fixture; the others work on materials
// and shaders alone. Shaders and sorting layers are registered through static functions and not
// through an engine, so the names declared here must not clash with those of other tests in the
// same process.
struct RenderFixture : ::testing::Test {
    RenderFixture() { engine.log().setConsole(false); }
    io::EngineWith<render::registerModule> engine;
};

TEST(Shader, DeclaresTheParametersBehavioursWrite) {
    struct Case {
        const char* shader;
        std::vector<const char*> properties;
    };
    // Each row lists the properties that must be there; a shader that declares more still passes.
    for (const Case& c : std::vector<Case>{{"Particles/Multiply (Double)", {"_MainTex"}},
                                           {"Standard", {"_Color", "_MainTex"}},
                                           {"Unlit/Color", {"_Color"}},
                                           {"UI/Default", {"_Color", "_MainTex"}},
                                           {"UI/Text", {"_Color", "_MainTex"}}}) {
        const Shader* s = Shader::find(c.shader);
        // Has to be an ASSERT, because the loop below dereferences the pointer.
        ASSERT_NE(s, nullptr) << c.shader;
        for (const char* p : c.properties) EXPECT_TRUE(s->hasProperty(p)) << c.shader << " " << p;
    }
    EXPECT_EQ(Shader::find("Nope"), nullptr);
    // "Standard" was found above, so the name is taken; a second shader of that name is refused
    // and does not replace the first.
    EXPECT_THROW(Shader::add({.name = "Standard"}), std::invalid_argument);
    EXPECT_THROW(Shader::add({.name = ""}), std::invalid_argument);
    // A transparency property must be one of the shader's floats.
    EXPECT_THROW(Shader::add({.name = "Test/Bad",
                              .properties = {ShaderProperty::ofColor("_A")},
                              .transparencyProperty = "_A"}),
                 std::invalid_argument);
    // The refused shader left nothing behind, so the check comes before the registration.
    EXPECT_EQ(Shader::find("Test/Bad"), nullptr);
}

TEST(Material, WritesDepthWhenItsShaderDoesOrWhenDrawnFullyOpaque) {
    EXPECT_TRUE(Material::withShader("Standard")->writesDepth());
    EXPECT_FALSE(Material::withShader("UI/Default")->writesDepth());
    auto m = Material::withShader(test::appearanceShader().name());
    EXPECT_TRUE(m->writesDepth());  // no transparency, opaque colour
    m->setFloat("_Alpha", 0.5f);
    EXPECT_FALSE(m->writesDepth());
    // Back to 0, so that the colour's alpha of 0.9 is the only thing left that can turn depth
    // writing off.
    m->setFloat("_Alpha", 0);
    m->setColor(Color(1, 1, 1, 0.9f));
    EXPECT_FALSE(m->writesDepth());
}

TEST(Material, HasPropertyAnswersFromTheShaderOnly) {
    auto m = Material::withShader(test::appearanceShader().name());
    EXPECT_TRUE(m->hasProperty("_Hue"));
    EXPECT_FALSE(m->hasProperty("_Cutoff"));
    // A value for an undeclared name is kept, yet the shader still does not declare it.
    m->setFloat("_Cutoff", 0.5f);
    EXPECT_FALSE(m->hasProperty("_Cutoff"));
    EXPECT_EQ(m->getFloat("_Cutoff"), 0.5f);
}

TEST(Material, UnsetValuesReadTheShaderDefaults) {
    auto m = Material::withShader(test::appearanceShader().name());
    EXPECT_EQ(m->getFloat("_Alpha"), 0);
    EXPECT_FLOAT_EQ(m->getFloat("_Contrast"), 1.33f);
    EXPECT_EQ(m->getFloat("_Hue"), 0);
    EXPECT_EQ(m->color(), Color::white());
    // A name that is neither set nor declared reads as 0 and does not throw.
    EXPECT_EQ(m->getFloat("_Unknown"), 0);
    EXPECT_FALSE(m->mainTexture());
    EXPECT_THROW(Material::withShader("Nope"), std::invalid_argument);
}

TEST(Material, RenderQueueOverride) {
    auto m = Material::withShader(test::appearanceShader().name());
    EXPECT_EQ(m->renderQueue(), RenderQueue::kOverlay);
    m->setRenderQueue(2100);
    EXPECT_EQ(m->renderQueue(), 2100);
    // -1 stands for "no override": the queue comes from the shader again, while
    // renderQueueOverride() reports the -1 itself.
    m->setRenderQueue(-1);
    EXPECT_EQ(m->renderQueueOverride(), -1);
    EXPECT_EQ(m->renderQueue(), RenderQueue::kOverlay);
}

TEST_F(RenderFixture, OwnInstanceLeavesTheSharedMaterialAlone) {
    auto asset = Material::withShader(test::appearanceShader().name());
    asset->setName("window");
    auto& a = engine.createObject("a").addComponent<MeshRenderer>();
    auto& b = engine.createObject("b").addComponent<MeshRenderer>();
    a.setSharedMaterial(asset.get());
    b.setSharedMaterial(asset.get());

    // The first material() call makes the copy, so both renderers must already hold the asset for
    // the test to show that only this one moves away from it.
    Ref<Material> own = a.material();
    ASSERT_TRUE(own);
    EXPECT_NE(own.get(), asset.get());
    EXPECT_EQ(own->name(), "window (Instance)");
    own->setFloat("_Hue", 90);
    own->setColor(Color::red());
    EXPECT_EQ(asset->getFloat("_Hue"), 0);
    EXPECT_EQ(asset->color(), Color::white());
    EXPECT_EQ(b.sharedMaterial().get(), asset.get());
    // The same instance on every later access, and it is now what the renderer draws with.
    EXPECT_EQ(a.material().get(), own.get());
    EXPECT_EQ(a.sharedMaterial().get(), own.get());
    // Changing the shared material reaches every renderer still using it.
    asset->setFloat("_Alpha", 0.5f);
    EXPECT_EQ(b.sharedMaterial()->getFloat("_Alpha"), 0.5f);
    // The instance was copied while _Alpha still read 0, and later changes to the asset do not
    // reach it.
    EXPECT_EQ(own->getFloat("_Alpha"), 0);
}

TEST_F(RenderFixture, InstancesOutliveReassignmentAndDieWithTheRenderer) {
    auto first = Material::withShader("Standard");
    auto second = Material::withShader("Unlit/Color");
    SceneObject& o = engine.createObject("o");
    auto& r = o.addComponent<MeshRenderer>();
    EXPECT_FALSE(r.material());  // no material, no instance
    r.setSharedMaterial(first.get());
    Ref<Material> kept = r.material();
    // Assigning another shared material ends the use of the first instance, so the next material()
    // call copies "Unlit/Color".
    r.setSharedMaterial(second.get());
    Ref<Material> fresh = r.material();
    EXPECT_EQ(&fresh->shader(), Shader::find("Unlit/Color"));
    // An earlier instance stays valid, so it can be given back (handle highlighting does).
    ASSERT_TRUE(kept);
    r.setSharedMaterial(kept);
    // The renderer recognises the returned instance as its own and hands it back as it is; a copy
    // of a copy would break this comparison.
    EXPECT_EQ(r.material().get(), kept.get());
    // Ownership moves to the renderer here, so the returned reference is the way to reach the
    // material afterwards.
    Material& adopted = r.setMaterial(Material::withShader("UI/Default"));
    EXPECT_EQ(r.sharedMaterial().get(), &adopted);
    engine.destroy(o);
    // The refs are read only after a further frame. Both are then empty, including the one for an
    // instance the renderer had stopped drawing with: it owns every copy it made until it goes
    // itself.
    engine.step(0.02f);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(fresh);
}

TEST_F(RenderFixture, MeshFilterCopiesOnFirstMeshAccess) {
    auto cube = Mesh::createBuiltin("cube");
    auto& filter = engine.createObject("o").addComponent<MeshFilter>();
    filter.setSharedMesh(cube.get());
    Mesh& own = filter.mesh();
    EXPECT_NE(&own, cube.get());
    // Keeps the vertex count, so only the positions differ from the shared cube's.
    own.setVertices(std::vector<Vec3>(own.vertexCount(), Vec3(1)));
    EXPECT_NE(cube->vertices()[0], Vec3(1));
    EXPECT_EQ(&filter.mesh(), &own);
    EXPECT_EQ(filter.sharedMesh().get(), &own);

    auto& empty = engine.createObject("e").addComponent<MeshFilter>();
    // With no shared mesh to copy, mesh() still returns a reference, to a new mesh without
    // vertices.
    EXPECT_EQ(empty.mesh().vertexCount(), 0u);
}

TEST_F(RenderFixture, SortingLayerByName) {
    auto& r = engine.createObject("reticle").addComponent<MeshRenderer>();
    EXPECT_EQ(r.sortingLayerName(), "Default");
    // Declared layers draw by rank ("Default" is 0), whatever order they are declared in.
    const int above = SortingLayers::declare("Test Above", 50);
    const int below = SortingLayers::declare("Test Below", -10);
    // Declaring a layer again with the same rank returns the same id; with another rank it throws,
    // as the next line shows.
    EXPECT_EQ(SortingLayers::declare("Test Above", 50), above);
    EXPECT_THROW(SortingLayers::declare("Test Above", 20), std::invalid_argument);
    // An id is not a rank: ids go through order() before they are compared. Here -10 sorts below
    // "Default" at 0, and 50 above it.
    EXPECT_LT(SortingLayers::order(below), SortingLayers::order(0));
    EXPECT_GT(SortingLayers::order(above), SortingLayers::order(0));
    r.setSortingLayerName("Test Above");
    EXPECT_EQ(r.sortingLayerName(), "Test Above");
    EXPECT_EQ(r.sortingLayerID(), above);
    // An unknown name puts the renderer back on "Default", even though it had a valid layer
    // before, and logs one message.
    r.setSortingLayerName("Missing");
    EXPECT_EQ(r.sortingLayerName(), "Default");
    EXPECT_EQ(engine.log().countContaining("Sorting layer \"Missing\" does not exist"), 1u);
    const int overlay = SortingLayers::add("Overlay");
    EXPECT_EQ(SortingLayers::add("Overlay"), overlay);
    // add() takes no rank; the layer it makes sorts above the one declared at 50.
    EXPECT_GT(SortingLayers::order(overlay), SortingLayers::order(above));
}

TEST_F(RenderFixture, LineRendererPositionsInLocalOrWorldSpace) {
    SceneObject& o = engine.createObject("line");
    o.transform().setPosition({10, 0, 0});
    auto& line = o.addComponent<LineRenderer>();
    line.setPositions({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // World space is the default, so the object's offset of 10 is not added.
    EXPECT_EQ(line.worldPositions()[2], Vec3(1, 1, 0));
    line.useWorldSpace = false;
    // Read as local now, the stored x of 1 goes through the object's transform: 1 + 10 = 11.
    EXPECT_EQ(line.worldPositions()[2], Vec3(11, 1, 0));
    // Three points allow indices 0 to 2; setPosition() does not grow the line, only
    // setPositionCount() or setPositions() changes its length here.
    EXPECT_THROW(line.setPosition(3, Vec3(0)), std::out_of_range);
    line.setPositionCount(5);
    // Points gained by growing from 3 to 5 start at the origin.
    EXPECT_EQ(line.getPosition(4), Vec3(0));
}

}  // namespace
}  // namespace hw::render
