// Builds a small scene with the installed engine, reads a scene-style JSON value with the
// installed file reader and prints what it finds: "child at 1 2 3, scene Demo".
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/io/json_reader.h"

#include <cstdio>

int main() {
    hw::Engine engine;
    hw::SceneObject& parent = engine.createObject("Parent");
    parent.transform().setPosition({1, 2, 0});
    hw::SceneObject& child = engine.createObject("Child", &parent.transform());
    child.transform().setLocalPosition({0, 0, 3});
    const hw::Vec3 p = child.transform().position();
    const auto file = hw::io::JsonReader::parse(R"({"name": "Demo", "objects": []})", "demo.json");
    std::printf("child at %g %g %g, scene %s\n", p.x, p.y, p.z, file.at("name").asString().c_str());
    return 0;
}
