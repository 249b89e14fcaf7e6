#pragma once
// The io module's registration entry: registers the modules it builds on, then the engine's own
// component types (camera, XR settings). The program, a test or a benchmark calls it before it
// loads a scene that names them; a second call on the same registry does nothing (see
// platform/io/type_registry.h).

namespace hw::io {

class Registry;

void registerModule(Registry& registry);

// The module's own registrations, each defined next to its type's code; registerModule calls
// them in this order (base types before the types derived from them).
void registerEngineTypes(Registry& registry);

}  // namespace hw::io
