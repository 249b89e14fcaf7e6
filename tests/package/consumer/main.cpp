// Loads a small scene with the installed engine, registering the render module the scene's
// component comes from, and prints what it finds: "Demo: Child at 1 2 3 shows a cube".
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/io/engine_with.h"
#include "platform/io/json_reader.h"
#include "platform/io/scene_file.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/register_module.h"

#include <cstdio>

int main() {
    hw::io::EngineWith<hw::render::registerModule> engine;
    const auto file = hw::io::JsonReader::parse(R"({
        "name": "Demo",
        "objects": [{
            "name": "Parent", "transform": {"position": [1, 2, 0]},
            "children": [{
                "name": "Child", "transform": {"position": [0, 0, 3]},
                "components": [{"type": "MeshFilter", "mesh": "cube"}]
            }]
        }]
    })",
                                                "demo.json");
    hw::Scene& scene = hw::io::loadScene(engine, file);
    hw::SceneObject* child = engine.find("Parent/Child");
    if (!child) return 1;
    const auto* filter = child->getComponent<hw::render::MeshFilter>();
    const hw::Vec3 p = child->transform().position();
    std::printf("%s: Child at %g %g %g shows a %s\n", scene.name().c_str(), p.x, p.y, p.z,
                filter && filter->sharedMesh() ? filter->sharedMesh()->name().c_str() : "nothing");
    return 0;
}
