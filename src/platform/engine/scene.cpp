/*
 * Resolves "Root/Child" paths by matching the text before the first slash against root names and
 * handing the rest to that root's Transform::find.
 */
#include "platform/engine/scene.h"

#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace hw {

SceneObject* Scene::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        // A root without the rest of the path doesn't end the search, as a later root may share
        // its name.
        if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace hw
