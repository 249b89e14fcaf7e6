#pragma once
// NvrGazeSlider: fills the slider on its object while the pointer rests on it and drains it
// when the pointer leaves; a full bar logs "Do Something Amazing!!!" (the placeholder action)
// one frame after the frame that filled it. The scene binds PointerEnter and PointerExit to
// pointer events (event-trigger entries).
//
// The fill level `timer` runs in seconds; the slider shows timer / fillTime. A fill routine
// adds frame time each frame and, on resuming after a frame in which the pointer left, drops
// the bar to 0; a drain routine takes frame time off each frame and stops at 0. An enter
// while a fill is running keeps that one fill (the bar never fills faster), and an enter
// during a drain continues filling from the current level. A fillTime that is not positive
// is logged at start-up and no fill runs.
//
// The routines belong to this component and end with it. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace hw::ui {
class Slider;
}

namespace hw::gaze {

class NvrGazeSlider : public Behaviour {
public:
    static constexpr const char* kNoSliderMessage =
        "Please add a Slider Component to this Scenelet!";
    static constexpr const char* kFilledMessage = "Do Something Amazing!!!";

    float fillTime = 2;  // seconds, scene setting
    Ref<ui::Slider> mySlider;
    float timer = 0;
    bool gazedAt = false;
    RoutineHandle fillBarRoutine;
    RoutineHandle unfillBarRoutine;

    void PointerEnter();
    void PointerExit();

    void start() override;

private:
    Routine FillBar();
    Routine UnfillBar();
    void OnBarFilled();
    void show();

    bool filling_ = false;  // a fill routine is running
    bool usable_ = true;
};

}  // namespace hw::gaze
