#pragma once
// The gizmo module's registration entry: registers the modules it builds on, then the transform
// gizmo, its shaders, meshes and helpers. The program, a test or a benchmark calls it before it
// loads a scene that names them; a second call on the same registry does nothing (see
// platform/io/type_registry.h).

namespace hw::io {
class Registry;
}  // namespace hw::io

namespace hw::gizmo {

void registerModule(io::Registry& registry);

// The module's own registrations, each defined next to its type's code; registerModule calls
// them in this order (base types before the types derived from them).
void registerGizmoShaders(io::Registry& registry);
void registerGizmoMeshes(io::Registry& registry);
void registerGizmoScript(io::Registry& registry);
void registerGizmoSelectable(io::Registry& registry);
void registerHighlight(io::Registry& registry);
void registerGlobalGrid2d(io::Registry& registry);
void registerCameraControl(io::Registry& registry);

}  // namespace hw::gizmo
