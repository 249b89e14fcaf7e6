/*
 * Runs a look timer and shows its progress through a material value. SetGazedAt only stores a
 * flag; update() reads it on the next frame and either advances the timer or empties it. start()
 * must come first, because it finds the renderer and decides whether the duration can be used as a
 * divisor.
 */
#include "gaze/nvr_button_radial_cutout.h"

#include "gaze/register_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/io/field_codecs.h"
#include "platform/io/reflection.h"
#include "platform/render/renderer.h"
#include "platform/ui/scene_operation.h"

namespace hw::gaze {

namespace {
using B = NvrButtonRadialCutout;
}  // namespace

void registerNvrButtonRadialCutout(io::Registry& registry) {
    io::registerComponent<B>(registry, "NvrButtonRadialCutout")
        .field("timerDuration", &B::timerDuration)
        .field("lookTimer", &B::lookTimer)
        .field("myRenderer", &B::myRenderer)
        .field("isLookedAt", &B::isLookedAt);
    ui::registerOperation<B>(registry, "NvrButtonRadialCutout", "SetGazedAt", &B::SetGazedAt);
}

// A missing renderer or material only skips the drawing; the timer and the log message in update()
// work without them.
void NvrButtonRadialCutout::setCutoff(float value) {
    if (render::Renderer* r = myRenderer.get()) {
        if (render::Material* m = r->material().get()) m->setFloat(kCutoff, value);
    }
}

void NvrButtonRadialCutout::start() {
    myRenderer = getComponent<render::Renderer>();
    setCutoff(0);
    // Guards the division in update(): a duration of 0 would otherwise give an infinite or
    // undefined fill.
    usable_ = timerDuration > 0;
    if (!usable_) {
        engine().log().warning("NvrButtonRadialCutout on '" + gameObject().path() +
                               "': timerDuration " + io::floatJson(timerDuration).dump() +
                               " is not positive; the button does not fill");
    }
}

void NvrButtonRadialCutout::update() {
    if (!usable_) return;
    if (!isLookedAt) {
        lookTimer = 0;
        setCutoff(0);
        return;
    }
    lookTimer += engine().time().deltaTime;
    // With timerDuration 2, a lookTimer of 0.5 gives a fill of 0.25. It is written before the
    // completion test, so the completing frame shows a full value, slightly over 1, and the next
    // frame starts again near 0.
    setCutoff(lookTimer / timerDuration);
    if (lookTimer > timerDuration) {
        lookTimer = 0;
        engine().log().info(kSelectedMessage);
    }
}

}  // namespace hw::gaze
