#pragma once
// PlacementLink: how the application manager reaches the placement preview and the onboarding
// prompts, which live in the placement module above it. That module's registration entry
// installs the link in the registry it registers with; an engine without it (placement not
// registered) has no link, and the window-count watcher only watches.
//
// Main thread only.

#include "platform/engine/engine.h"
#include "platform/io/type_registry.h"

#include <memory>

namespace hw::core {

class PlacementLink {
public:
    virtual ~PlacementLink() = default;

    // A first window was placed, so the onboarding has ended.
    virtual bool isSpawned() const = 0;
    // Shows the placement preview again.
    virtual void EnablePreview() = 0;
    // Shows the tap-to-place prompt again (no window is open after a first placement).
    virtual void ShowTapToPlacePrompt() = 0;

    // The link installed in the engine's registry, or null.
    static PlacementLink* installed(const Engine& engine) {
        const Slot* slot = io::Registry::of(engine).findPart<Slot>();
        return slot ? slot->link.get() : nullptr;
    }
    static void install(io::Registry& registry, std::unique_ptr<PlacementLink> link) {
        registry.part<Slot>().link = std::move(link);
    }

private:
    struct Slot {
        std::unique_ptr<PlacementLink> link;
    };
};

}  // namespace hw::core
