#pragma once
// Layers (0-31) with names, and layer masks.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hw {

struct LayerMask {
    std::int32_t value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::int32_t v) : value(v) {}
    constexpr bool contains(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(value) >> layer) & 1u);
    }
    static constexpr LayerMask everything() { return LayerMask(-1); }
    static constexpr LayerMask layer(int l) { return LayerMask(std::int32_t(1u << l)); }
    bool operator==(const LayerMask&) const = default;
};

// Every layer but "Ignore Raycast" (2).
inline constexpr LayerMask kDefaultRaycastLayers{-5};

class Layers {
public:
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;

    Layers();
    // Layer number of a name, or nullopt.
    std::optional<int> nameToLayer(std::string_view name) const;
    // Name of a layer, or "" when unnamed.
    const std::string& layerToName(int layer) const;
    // Names a user layer (project setting); layers 0-5 keep their built-in names.
    void setName(int layer, std::string name);

private:
    std::array<std::string, 32> names_;
};

}  // namespace hw
