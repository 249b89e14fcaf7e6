#pragma once
// NvrButtonRadialCutout: a button that fills a radial cut-out while it is looked at and logs
// "BUTTON HAS BEEN SELECTED!" each time the fill completes (then starts over while the look
// goes on). The scene binds SetGazedAt to pointer enter (true) and exit (false). The fill is
// the renderer's own material's "_Cutoff", lookTimer / timerDuration; looking away empties
// it at once. A timerDuration that is not positive is logged at start-up and nothing fills.
//
// Main thread only; the update runs once per frame.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace hw::render {
class Renderer;
}

namespace hw::gaze {

class NvrButtonRadialCutout : public Behaviour {
public:
    static constexpr const char* kSelectedMessage = "BUTTON HAS BEEN SELECTED!";
    static constexpr const char* kCutoff = "_Cutoff";

    float timerDuration = 2;  // seconds, scene setting
    float lookTimer = 0;
    Ref<render::Renderer> myRenderer;
    bool isLookedAt = false;

    void SetGazedAt(bool gazedAt) { isLookedAt = gazedAt; }

    void start() override;
    void update() override;

private:
    void setCutoff(float value);
    bool usable_ = true;
};

}  // namespace hw::gaze
