/*
 * Stores the 32 layer names in an array indexed by layer number, with the built-in ones filled in
 * at construction. Slot 3 stays unnamed, since setName refuses layers below 6.
 */
#include "platform/engine/layers.h"

#include <stdexcept>

namespace hw {

Layers::Layers() {
    names_[kDefault] = "Default";
    names_[kTransparentFX] = "TransparentFX";
    names_[kIgnoreRaycast] = "Ignore Raycast";
    names_[kWater] = "Water";
    names_[kUI] = "UI";
}

std::optional<int> Layers::nameToLayer(std::string_view name) const {
    // Without this, an empty name would match the first unnamed slot.
    if (name.empty()) return std::nullopt;
    for (int i = 0; i < 32; ++i) {
        if (names_[i] == name) return i;
    }
    return std::nullopt;
}

const std::string& Layers::layerToName(int layer) const {
    // Static, so the returned reference stays valid for out-of-range layers.
    static const std::string empty;
    return layer >= 0 && layer < 32 ? names_[layer] : empty;
}

void Layers::setName(int layer, std::string name) {
    if (layer < 6 || layer > 31) {
        throw std::invalid_argument("layer " + std::to_string(layer) +
                                    " cannot be renamed (user layers are 6 to 31)");
    }
    names_[layer] = std::move(name);
}

}  // namespace hw
