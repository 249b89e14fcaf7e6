#pragma once
// The materials module's registration entry: registers the modules it builds on, then the material
// menu. The program, a test or a benchmark calls it before it loads a scene that names them; a
// second call on the same registry does nothing (see platform/io/type_registry.h).

namespace hw::io {
class Registry;
}  // namespace hw::io

namespace hw::materials {

void registerModule(io::Registry& registry);

// The module's own registrations, each defined next to its type's code; registerModule calls
// them in this order (base types before the types derived from them).
void registerMaterialChanger(io::Registry& registry);
void registerMaterialChangerButton(io::Registry& registry);
void registerMaterialChangerMenu(io::Registry& registry);

}  // namespace hw::materials
