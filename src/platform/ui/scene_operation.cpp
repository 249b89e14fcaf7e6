#include "platform/ui/scene_operation.h"

#include <vector>

namespace hw::ui {
namespace {
std::vector<SceneOperation>& operations() {
    static std::vector<SceneOperation> all;
    return all;
}
}  // namespace

void detail::addOperation(SceneOperation op) {
    operations().push_back(std::move(op));
}

const SceneOperation* findOperation(const Component& component, std::string_view method) {
    for (const SceneOperation& op : operations()) {
        if (op.method == method && op.isInstance(component)) return &op;
    }
    return nullptr;
}

}  // namespace hw::ui
