#pragma once
// Renderer: the part of a drawable component that the GL renderer sorts and draws by: its
// material, sorting layer and order within the layer, and the enabled flag.
//
// material() gives this renderer its own instance of its material on first use, so changes
// reach this renderer only; sharedMaterial() is the material as assigned (an asset shared by
// every renderer that uses it). The renderer owns its instances and every material handed to
// it with setMaterial(unique_ptr); they live as long as the renderer, so a Ref taken earlier
// stays valid after another material was assigned. Main thread only.

#include "platform/engine/component.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hw::render {

class Renderer : public Behaviour {
public:
    Ref<Material> sharedMaterial() const { return shared_; }
    void setSharedMaterial(Ref<Material> material) { shared_ = std::move(material); }
    // This renderer's own instance of its material: the shared material when the renderer
    // owns it already, else a new instance of it; null without a material.
    Ref<Material> material();
    // Assigns a material this renderer owns from now on (one made at run time).
    Material& setMaterial(std::unique_ptr<Material> material);

    // Sorting layer by name; an unknown name logs a warning and selects "Default".
    std::string sortingLayerName() const;
    void setSortingLayerName(const std::string& name);
    int sortingLayerID() const { return sortingLayerId_; }
    void setSortingLayerID(int id) { sortingLayerId_ = id; }
    // Order within the sorting layer; higher draws later (over lower).
    int sortingOrder = 0;

    // World-space box around what this renderer draws.
    virtual Bounds bounds() const = 0;

private:
    Ref<Material> shared_;
    std::vector<std::unique_ptr<Material>> owned_;
    int sortingLayerId_ = 0;
};

}  // namespace hw::render
