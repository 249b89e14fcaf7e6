#pragma once
// Applies a scenario's `set` list: field values written into scene objects or templates
// before the first frame, so that one scene serves many scenarios.
//
// Main thread, after the scenario's scene has loaded.

#include "apps/hoverweb/scenario.h"

#include <string>

namespace hw {
class Engine;
class SceneObject;
}  // namespace hw

namespace hw::app {

// The object at a "Root/Child" path in any live scene, inactive objects included, or null.
SceneObject* findInLiveScenes(Engine& engine, const std::string& path);

// Sets each entry's field on the last component of its type on the target: a live scene
// object by path, else the template file of that path. Throws io::FileError naming the
// scenario file and the entry's JSON path when the target, the component or the value is
// wrong.
void applySetList(Engine& engine, const Scenario& scenario);

}  // namespace hw::app
