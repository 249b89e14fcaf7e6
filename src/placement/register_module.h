#pragma once
// The placement module's registration entry: registers the modules it builds on, then the placement
// preview, the onboarding prompts and the AR session utilities. The program, a test or a benchmark
// calls it before it loads a scene that names them; a second call on the same registry does nothing
// (see platform/io/type_registry.h).

namespace hw::io {
class Registry;
}  // namespace hw::io

namespace hw::placement {

void registerModule(io::Registry& registry);

// The module's own registrations, each defined next to its type's code; registerModule calls
// them in this order (base types before the types derived from them).
void registerPlacementLink(io::Registry& registry);
void registerPlaceObjectFrontCamera(io::Registry& registry);
void registerUiManager(io::Registry& registry);
void registerPromptForInput(io::Registry& registry);
void registerPlatformSelector(io::Registry& registry);
void registerDisplayTrackingState(io::Registry& registry);
void registerMessageLogDisplay(io::Registry& registry);
void registerEyeTrackingUi(io::Registry& registry);
void registerCollaborativeSession(io::Registry& registry);
void registerSessionReloader(io::Registry& registry);
void registerProjectileLauncher(io::Registry& registry);
void registerRotator(io::Registry& registry);
void registerMeshClassificationFracking(io::Registry& registry);
void registerToggleMeshClassification(io::Registry& registry);
void registerToggleCameraFacingDirection(io::Registry& registry);
void registerTrackingGuidance(io::Registry& registry);
void registerBelowView(io::Registry& registry);

}  // namespace hw::placement
