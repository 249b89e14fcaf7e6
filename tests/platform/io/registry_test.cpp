// The registry: one per engine, filled by module entries, bases before the types built on them.
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/io/reflection.h"
#include "platform/io/register_module.h"
#include "platform/io/scene_file.h"
#include "platform/io/type_registry.h"
#include "test_types.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace hw::io::test {
namespace {

// The tests load this same text into both engines, and read depth 2 back from the built component.
constexpr const char* kCameraScene =
    R"({"objects": [{"name": "Camera", "components": [{"type": "Camera", "depth": 2}]}]})";

// Returns the FileError text, or an empty string when the load succeeds, so one comparison covers
// both outcomes. Any other exception passes through and fails the test.
std::string loadError(Engine& engine, const char* text) {
    try {
        loadScene(engine, JsonReader::parse(text, "scene.json"));
    } catch (const FileError& e) {
        return e.what();
    }
    return "";
}

TEST(RegistryTest, EachEngineKnowsTheModulesRegisteredWithItOnly) {
    Engine bare;
    bare.log().setConsole(false);
    // The error stops at the type name and lists the registered modules, which separates a
    // forgotten registration from a misspelt type.
    EXPECT_EQ(loadError(bare, kCameraScene),
              "scene.json: objects[0].components[0].type: unknown component type \"Camera\" "
              "(registered modules: none)");

    EngineWith<registerModule> engine;
    engine.log().setConsole(false);
    registerModule(Registry::of(engine));  // again: nothing more, nothing refused
    EXPECT_TRUE(Registry::of(engine).hasModule("io"));
    EXPECT_EQ(Registry::of(engine).moduleList(), "io");
    EXPECT_EQ(loadError(engine, kCameraScene), "");
    EXPECT_EQ(engine.find("Camera")->getComponent<Camera>()->depth, 2);
    // Asked last, after io has been registered twice elsewhere: the first engine still must not
    // have it.
    EXPECT_FALSE(Registry::of(bare).hasModule("io"));
}

TEST(RegistryTest, ABaseMustBeRegisteredBeforeTheTypesBuiltOnIt) {
    Registry registry;
    try {
        // Base is absent from this empty registry, so the chain must end in a logic_error instead
        // of a type without its inherited fields.
        registerComponent<Derived>(registry, "Derived").base<Base>();
        // FAIL() returns from the test, so the second half does not run after this failure.
        FAIL() << "a base that is not registered yet was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("type Derived names the base type"), std::string::npos)
            << e.what();
    }
    // A new registry keeps whatever the failed chain left in the first one out of this half.
    Registry ordered;
    registerComponent<Base>(ordered, "Base").field("baseValue", &Base::baseValue);
    // The builder names extra before base<Base>(), yet the list expected below starts with
    // baseValue.
    const TypeInfo& derived = registerComponent<Derived>(ordered, "Derived")
                                  .field("extra", &Derived::extra)
                                  .base<Base>()
                                  .info();
    // Inherited fields come first, whichever order the builder named them in.
    EXPECT_EQ(derived.fieldList(), "baseValue, extra");
}

}  // namespace
}  // namespace hw::io::test
