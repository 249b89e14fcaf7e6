#pragma once
// The names of the shaders that src/gizmo registers (gizmo_shaders.cpp): scene materials
// name the handle shaders, the selectable objects make their wireframe material from the
// wireframe shader. Registered by the module's entry (register_module.h); read on the main
// thread.

namespace hw::gizmo {

// Opaque handles in `_Color`, drawn over the scene.
inline constexpr const char* kHandleShader = "hoverweb/Gizmo Handle";
// Translucent handles (`_Color` with its alpha), drawn over the scene.
inline constexpr const char* kTranslucentHandleShader = "hoverweb/Gizmo Handle Transparent";
// A selected object's wireframe (gizmo/wireframe_mesh.h builds its mesh).
inline constexpr const char* kWireframeShader = "hoverweb/Gizmo Wire";

}  // namespace hw::gizmo
