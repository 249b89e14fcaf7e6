#pragma once
// TouchInputModule: the input module of the touch scenes. Its pointer is the first touch, or
// the mouse when no finger is down (pointer id: the finger id, or
// PointerEventData::kMouseLeftId for the mouse).
//
// Each frame: the selected object gets update-selected; the pointer is raycast; a press sends
// pointer-down up the hierarchy from the hit (the press target is the object that took it,
// or the nearest click handler), finds the drag target and sends it
// initialise-potential-drag, and clears the selection when the press lands outside the
// selected object (unless under a SelectionKeeper); while held, a move of at least the event
// system's pixelDragThreshold from the press position (or any move when the drag target
// cleared useDragThreshold) begins the drag, and every move then sends drag; the release
// sends pointer-up to the press target, pointer-click when the pointer is still over the
// pressed object's click handler (judged at the release, so a button switched on during the
// press takes the click) and no drag took the press, and drop (up the hierarchy from the hit)
// then end-drag after a drag. Scrolling sends scroll up the hierarchy from the hit. Enter and
// exit follow the hit; when a finger lifts, everything is exited. Deactivation ends a
// pending press without a click, exits everything and clears the selection.
//
// "Held" is mouse button 0 (which the first touch drives): in the frame a touch ends it is no
// longer held. Main thread only.

#include "platform/ui/base_input_module.h"

#include <optional>

namespace hw::ui {

class TouchInputModule : public BaseInputModule {
public:
    // Seconds within which a second press on the same object counts as a double click.
    static constexpr double kDoubleClickTime = 0.3;

    bool isModuleSupported() const override { return true; }
    void deactivateModule() override;
    void process() override;
    // True while the record of that pointer id exists and its enter target is set.
    bool isPointerOverGameObject(int pointerId) const override;
    void abandonPress() override;
    SceneObject* pressedObject() const override;

    // The module's pointer record, or null when no pointer has been seen (or after
    // deactivation).
    const PointerEventData* pointerData() const { return pointer_ ? &*pointer_ : nullptr; }

private:
    void processPress(PointerEventData& p, bool pressed, bool released);
    void processDrag(PointerEventData& p);
    // Ends the record: pointer-up for a pending press, end-drag for a drag (no click, no
    // drop), exit of everything hovered.
    void clearPointer();

    std::optional<PointerEventData> pointer_;
};

}  // namespace hw::ui
