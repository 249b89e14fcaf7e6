#pragma once
// GazeReactive: what NvrInteractiveObject and NvrInteractiveUI have in common — the largest
// distance at which the gaze input module accepts them, the dwell click, and the listeners
// they hang into their object's event trigger.
//
// Start-up (wireTrigger): the trigger on the object is found or added; every entry of the
// kinds pointer-enter, exit, down, up and click gets this component's listener for its kind
// (the has... flag of the kind is set), then the kinds still missing get a new entry each,
// appended in the order enter, exit, down, up, click. Entries and listeners of the scene stay
// and run as well, so scene actions on the click entry run on every dwell click.
//
// Dwell (updateDwell, once per frame when the derived type allows it): while gazed at the
// timer fills with frame time and, once it passes gazeClickTime, restarts from 0 and sends
// pointer-down, pointer-up and pointer-click to this object alone, each with a new pointer
// record of the current event system; while not gazed at it drains at the same rate down to
// 0. Every pointer-down, a real press too, resets it. A gazeClickTime that is not positive
// switches the dwell click off (logged once at start-up).
//
// The component holds the connections of its listeners, so they leave the trigger with it.
// Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

#include <string_view>
#include <vector>

namespace hw::ui {
class EventTrigger;
}

namespace hw::gaze {

class GazeReactive : public Behaviour {
public:
    // Scene settings.
    float distance = 5;  // metres between the object's position and the main camera
    bool clickWithGaze = false;
    float gazeClickTime = 3;  // seconds

    // State.
    Ref<ui::EventTrigger> myTrigger;
    float timer = 0;
    bool isGazedAt = false;
    bool hasPointerEnter = false;
    bool hasPointerExit = false;
    bool hasPointerDown = false;
    bool hasPointerUp = false;
    bool hasPointerClick = false;

    // The listener bodies, also bound by scenes.
    virtual void OnPointerEnter() = 0;
    virtual void OnPointerExit() = 0;
    void OnPointerDown() { timer = 0; }
    void OnPointerUp() {}
    void OnPointerClick() {}

protected:
    void wireTrigger();
    void updateDwell(float deltaTime);
    // Warns about settings the gaze cannot work with (negative distance, no dwell time).
    void checkSettings(std::string_view type);

private:
    std::vector<Connection> listeners_;
    bool dwellUsable_ = true;
};

}  // namespace hw::gaze
