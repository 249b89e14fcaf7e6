#pragma once
// PlacementLink: how the application manager reaches the placement preview and the onboarding
// prompts, which live in the placement module above it. That module installs the one link
// when the program starts (static registration; modules are linked whole); without a link the
// window-count watcher only watches.
//
// Main thread only, except install, which runs during static initialisation.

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

    // The installed link, or null.
    static PlacementLink* installed() { return slot(); }
    static void install(PlacementLink& link) { slot() = &link; }

private:
    static PlacementLink*& slot() {
        static PlacementLink* link = nullptr;
        return link;
    }
};

}  // namespace hw::core
