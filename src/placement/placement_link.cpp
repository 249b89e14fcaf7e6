// Installs the application manager's link to the placement preview and the onboarding
// prompts: the window-count watcher asks the prompts whether a first window was placed and
// shows the preview and the tap-to-place prompt again through their singletons.
#include "core/placement_link.h"

#include "placement/place_object_front_camera.h"
#include "placement/register_module.h"
#include "placement/ui_manager.h"

namespace hw::placement {
namespace {

class SingletonPlacementLink final : public core::PlacementLink {
public:
    bool isSpawned() const override {
        const UIManager* prompts = UIManager::Instance();
        return prompts && prompts->isSpawned;
    }
    void EnablePreview() override {
        if (PlaceObjectFrontCamera* preview = PlaceObjectFrontCamera::Instance()) {
            preview->EnablePreview();
        }
    }
    void ShowTapToPlacePrompt() override {
        if (UIManager* prompts = UIManager::Instance()) prompts->ShowTapToPlaceAgain();
    }
};

}  // namespace

void registerPlacementLink(io::Registry& registry) {
    core::PlacementLink::install(registry, std::make_unique<SingletonPlacementLink>());
}

}  // namespace hw::placement
