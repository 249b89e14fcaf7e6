/*
 * Keeps track of the material a renderer draws with: shared_ refers either to an outside asset or
 * to an entry of owned_, which only grows here.
 */
#include "platform/render/renderer.h"

#include "platform/engine/log.h"
#include "platform/render/sorting_layers.h"

namespace hw::render {

Ref<Material> Renderer::material() {
    if (!shared_) return {};
    for (const auto& m : owned_) {
        if (shared_ == m.get()) return shared_;  // already this renderer's own
    }
    // Growing the vector moves the unique_ptrs, not the materials, so earlier references hold. The
    // next call finds this instance in the loop above.
    shared_ = owned_.emplace_back(Material::instantiate(*shared_)).get();
    return shared_;
}

Material& Renderer::setMaterial(std::unique_ptr<Material> material) {
    Material& m = *owned_.emplace_back(std::move(material));
    shared_ = &m;
    return m;
}

std::string Renderer::sortingLayerName() const {
    return SortingLayers::nameOf(sortingLayerId_);
}

void Renderer::setSortingLayerName(const std::string& name) {
    if (auto id = SortingLayers::idOf(name)) {
        sortingLayerId_ = *id;
        return;
    }
    Debug::logWarning("Sorting layer \"" + name + "\" does not exist; " + typeName() + " on \"" +
                      gameObject().name() + "\" uses \"Default\"");
    // Id 0 stands for "Default" here.
    sortingLayerId_ = 0;
}

}  // namespace hw::render
