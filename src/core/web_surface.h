#pragma once
// The material of the browser's page surfaces (every window's page and the on-screen
// keyboard): the asset "materials/web_surface.mat.json", which draws them with the window
// shader of src/windows. Web views copy it, so the asset itself is never changed. Main thread
// only.

#include "platform/engine/object.h"

#include <string_view>

namespace hw {
class Engine;
}  // namespace hw
namespace hw::render {
class Material;
}  // namespace hw::render

namespace hw::core {

inline constexpr std::string_view kWebSurfaceMaterial = "materials/web_surface";

// The engine's copy of the asset; null (the web view's plain surface) when it is missing.
Ref<render::Material> webSurfaceMaterial(Engine& engine);

}  // namespace hw::core
