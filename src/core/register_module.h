#pragma once
// The core module's registration entry: registers the modules it builds on, then the application
// manager and its helpers. The program, a test or a benchmark calls it before it loads a scene that
// names them; a second call on the same registry does nothing (see platform/io/type_registry.h).

namespace hw::io {
class Registry;
}  // namespace hw::io

namespace hw::core {

void registerModule(io::Registry& registry);

// The module's own registrations, each defined next to its type's code; registerModule calls
// them in this order (base types before the types derived from them).
void registerGameManager(io::Registry& registry);
void registerExtensions(io::Registry& registry);
void registerAwakeCanvasCamera(io::Registry& registry);
void registerDismissNotice(io::Registry& registry);

}  // namespace hw::core
