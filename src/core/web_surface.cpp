/*
 * Fetches the shared page material from the engine's asset store and wraps it in a Ref.
 */
#include "core/web_surface.h"

#include "platform/io/asset_store.h"
#include "platform/render/material.h"

namespace hw::core {

Ref<render::Material> webSurfaceMaterial(Engine& engine) {
    return Ref<render::Material>(
        io::AssetStore::of(engine).load<render::Material>(kWebSurfaceMaterial));
}

}  // namespace hw::core
