#pragma once
// The ar module's registration entry: registers the modules it builds on, then the AR session, its
// managers and the plane. The program, a test or a benchmark calls it before it loads a scene that
// names them; a second call on the same registry does nothing (see platform/io/type_registry.h).

namespace hw::io {
class Registry;
}  // namespace hw::io

namespace hw::ar {

void registerModule(io::Registry& registry);

// The module's own registrations, each defined next to its type's code; registerModule calls
// them in this order (base types before the types derived from them).
void registerArSession(io::Registry& registry);
void registerArSessionOrigin(io::Registry& registry);
void registerArCameraManager(io::Registry& registry);
void registerArPlane(io::Registry& registry);
void registerArPlaneManager(io::Registry& registry);
void registerArRaycastManager(io::Registry& registry);
void registerArMeshManager(io::Registry& registry);
void registerArFaceManager(io::Registry& registry);

}  // namespace hw::ar
