#pragma once
// The gaze module's registration entry: registers the modules it builds on, then the gaze input
// module, the reticles, gaze-reactive objects and the demos. The program, a test or a benchmark
// calls it before it loads a scene that names them; a second call on the same registry does nothing
// (see platform/io/type_registry.h).

namespace hw::io {
class Registry;
}  // namespace hw::io

namespace hw::gaze {

void registerModule(io::Registry& registry);

// The module's own registrations, each defined next to its type's code; registerModule calls
// them in this order (base types before the types derived from them).
void registerGazeShaders(io::Registry& registry);
void registerNvrGazeInputModule(io::Registry& registry);
void registerReticle(io::Registry& registry);
void registerNvrReticleDot(io::Registry& registry);
void registerNvrReticleRing(io::Registry& registry);
void registerGazeReactive(io::Registry& registry);
void registerNvrInteractiveObject(io::Registry& registry);
void registerNvrInteractiveUi(io::Registry& registry);
void registerNvrButtonRadialCutout(io::Registry& registry);
void registerNvrGazeSlider(io::Registry& registry);
void registerMouseLook(io::Registry& registry);
void registerDemoInteractiveAutowalk(io::Registry& registry);
void registerDemoMoveRigidbody(io::Registry& registry);
void registerDemoPlayAnimation(io::Registry& registry);

}  // namespace hw::gaze
