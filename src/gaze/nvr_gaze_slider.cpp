/*
 * Fills and drains a slider from two pointer operations, using a pair of routines that share
 * `timer`. PointerEnter stops the drain and starts FillBar; PointerExit stops the fill and starts
 * UnfillBar, so each picks up the level the other left. start() has to run first: it finds the
 * slider and sets usable_, which gates both routines and with them the division in show().
 */
#include "gaze/nvr_gaze_slider.h"

#include "gaze/register_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/io/field_codecs.h"
#include "platform/io/reflection.h"
#include "platform/ui/scene_operation.h"
#include "platform/ui/slider.h"

#include <algorithm>

namespace hw::gaze {

namespace {
using S = NvrGazeSlider;

// Clears a flag when the routine that set it ends, however it ends (finished or stopped).
struct RunningFlag {
    bool& flag;
    explicit RunningFlag(bool& f) : flag(f) { flag = true; }
    ~RunningFlag() { flag = false; }
};
}  // namespace

void registerNvrGazeSlider(io::Registry& registry) {
    io::registerComponent<S>(registry, "NvrGazeSlider")
        .field("fillTime", &S::fillTime)
        .field("mySlider", &S::mySlider)
        .field("timer", &S::timer)
        .field("gazedAt", &S::gazedAt);
    ui::registerOperation<S>(registry, "NvrGazeSlider", "PointerEnter", &S::PointerEnter);
    ui::registerOperation<S>(registry, "NvrGazeSlider", "PointerExit", &S::PointerExit);
}

void NvrGazeSlider::start() {
    mySlider = getComponent<ui::Slider>();
    if (!mySlider) engine().log().info(kNoSliderMessage);
    // The comparison is also false for NaN, so such a fillTime is refused like zero or a negative
    // one.
    usable_ = fillTime > 0;
    if (!usable_) {
        engine().log().warning("NvrGazeSlider on '" + gameObject().path() + "': fillTime " +
                               io::floatJson(fillTime).dump() +
                               " is not positive; the bar does not fill");
    }
}

void NvrGazeSlider::show() {
    if (ui::Slider* slider = mySlider.get()) slider->setValue(timer / fillTime);
}

void NvrGazeSlider::PointerEnter() {
    gazedAt = true;
    if (unfillBarRoutine) stopRoutine(unfillBarRoutine);
    // filling_ is cleared by RunningFlag when a fill ends, so an enter after that can start a new
    // one.
    if (!filling_ && usable_) fillBarRoutine = startRoutine(FillBar());
}

void NvrGazeSlider::PointerExit() {
    gazedAt = false;
    if (fillBarRoutine) stopRoutine(fillBarRoutine);
    if (usable_) unfillBarRoutine = startRoutine(UnfillBar());
}

Routine NvrGazeSlider::FillBar() {
    const RunningFlag running(filling_);
    while (timer < fillTime) {
        // With fillTime 2 and frames of 0.5 s the slider shows 0.25, 0.5, 0.75 and 1; the fifth
        // resume leaves the loop.
        timer += engine().time().deltaTime;
        show();
        co_await NextFrame{};
        if (!gazedAt) {
            timer = 0;
            show();
            co_return;
        }
    }
    OnBarFilled();
}

Routine NvrGazeSlider::UnfillBar() {
    while (timer > 0) {
        timer = std::max(timer - engine().time().deltaTime, 0.0f);
        show();
        co_await NextFrame{};
    }
}

void NvrGazeSlider::OnBarFilled() {
    engine().log().info(kFilledMessage);
}

}  // namespace hw::gaze
