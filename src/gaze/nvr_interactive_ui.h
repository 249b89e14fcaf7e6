#pragma once
// NvrInteractiveUI: the gaze settings of a world-space UI element. The gaze input module lets
// the gaze reach an element on the UI layer (5) only when the element itself carries this
// component and lies within `distance` of the main camera. With clickWithGaze the element
// also clicks itself after a dwell (gaze_reactive.h); without it the component does nothing
// by itself (no trigger is looked for or added).
//
// Main thread only; the update runs once per frame.

#include "gaze/gaze_reactive.h"

namespace hw::gaze {

class NvrInteractiveUI : public GazeReactive {
public:
    void OnPointerEnter() override { isGazedAt = true; }
    void OnPointerExit() override { isGazedAt = false; }

    void start() override;
    void update() override;
};

}  // namespace hw::gaze
