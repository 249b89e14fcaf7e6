#pragma once
// The animation module's registration entry: registers the modules it builds on, then the animator
// and its controller asset. The program, a test or a benchmark calls it before it loads a scene
// that names them; a second call on the same registry does nothing (see
// platform/io/type_registry.h).

namespace hw::io {
class Registry;
}  // namespace hw::io

namespace hw::animation {

void registerModule(io::Registry& registry);

// The module's own registrations, each defined next to its type's code; registerModule calls
// them in this order (base types before the types derived from them).
void registerAnimatorController(io::Registry& registry);
void registerAnimator(io::Registry& registry);

}  // namespace hw::animation
