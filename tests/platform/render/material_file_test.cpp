// Material files and built-in meshes through the asset store.
#include "platform/io/asset_store.h"
#include "platform/io/engine_with.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/register_module.h"
#include "platform/render/test_shader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace hw::render {
namespace {

// Writes small material JSON files into a temporary folder and loads them through the engine's
// asset store, checking the values read, the text of the errors and the meshes found by built-in
// name. The fixture makes the folder the store's root before a test runs, so a test first calls
// write() and then loads the same name. Load paths are relative to that root and leave out the
// ".mat.json" ending.
struct MaterialFileTest : ::testing::Test {
    MaterialFileTest() {
        engine.log().setConsole(false);
        // The process id keeps test processes running at the same time out of each other's folder,
        // which the destructor deletes whole.
        root = std::filesystem::temp_directory_path() /
               ("hw_material_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Materials");
        store.setRoot(root);
        // Called for its side effect: "Test/Appearance" has to be registered before a material
        // file can name it.
        test::appearanceShader();
    }
    ~MaterialFileTest() override { std::filesystem::remove_all(root); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root / "Materials" / (name + ".mat.json")) << text;
    }
    // Gives "<json path>: <message>". A missing file yields "no error" too, since load() then
    // returns null instead of throwing.
    std::string errorOf(const std::string& name) {
        try {
            store.load<Material>("Materials/" + name);
        } catch (const io::FileError& e) {
            return e.jsonPath() + ": " + e.message();
        }
        return "no error";
    }

    io::EngineWith<render::registerModule> engine;
    // Must stay below engine, which its initialiser uses: members are initialised in declaration
    // order.
    io::AssetStore& store = io::AssetStore::of(engine);
    std::filesystem::path root;
};

TEST_F(MaterialFileTest, LoadsShaderColourAndParameters) {
    write("matOutlineOnly", R"({"shader": "Test/Appearance", "renderQueue": 3100,
        "floats": {"_Outline": 0.01, "_zDepthOffset": -0.5},
        "colors": {"_OutlineColor": "#ff000080"}})");
    Material* m = store.load<Material>("Materials/matOutlineOnly");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader().name(), "Test/Appearance");
    EXPECT_FLOAT_EQ(m->getFloat("_Outline"), 0.01f);
    EXPECT_FLOAT_EQ(m->getFloat("_zDepthOffset"), -0.5f);
    // The last hex pair is alpha: 0x80 is 128, so about 0.502.
    EXPECT_FLOAT_EQ(m->getColor("_OutlineColor").a, 128 / 255.0f);
    EXPECT_EQ(m->renderQueue(), 3100);
    EXPECT_EQ(store.load<Material>("Materials/missing"), nullptr);
}

TEST_F(MaterialFileTest, ErrorsNameTheEntry) {
    write("badShader", R"({"shader": "Nope"})");
    write("undeclared", R"({"shader": "Test/Appearance", "floats": {"_Alpah": 1}})");
    write("wrongKind", R"({"shader": "Test/Appearance", "colors": {"_Hue": [1, 0, 0]}})");
    write("noTexture", R"({"shader": "Unlit/Texture", "textures": {"_MainTex": "Textures/x"}})");
    write("extra", R"({"shader": "Standard", "colour": [1, 0, 0]})");
    EXPECT_EQ(errorOf("badShader"), "shader: there is no shader named \"Nope\"");
    EXPECT_EQ(errorOf("undeclared"),
              "floats._Alpah: shader \"Test/Appearance\" declares no property \"_Alpah\"");
    EXPECT_EQ(errorOf("wrongKind"),
              "colors._Hue: \"_Hue\" of shader \"Test/Appearance\" is a float, not a colour");
    EXPECT_EQ(errorOf("noTexture"), "textures._MainTex: there is no texture at \"Textures/x\"");
    // Only the offending key is looked for, leaving the wording free to change.
    EXPECT_NE(errorOf("extra").find("colour"), std::string::npos);
}

TEST_F(MaterialFileTest, BuiltinMeshesByName) {
    Mesh* cube = store.load<Mesh>("cube");
    ASSERT_NE(cube, nullptr);
    // Six faces with four corners each, no corner shared between faces.
    EXPECT_EQ(cube->vertexCount(), 24u);
    EXPECT_EQ(store.load<Mesh>("cube"), cube);  // one per engine
}

}  // namespace
}  // namespace hw::render
