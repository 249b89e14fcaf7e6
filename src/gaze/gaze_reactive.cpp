/*
 * Connects an object's event trigger to the gaze handlers and produces clicks from a steady gaze.
 * wireTrigger() subscribes the handlers, checkSettings() decides whether the dwell time can be
 * used, and updateDwell() advances the timer from isGazedAt. The synthetic events go through the
 * object's normal event path, so they come back to the handlers subscribed here, and OnPointerDown
 * resets the same timer.
 */
#include "gaze/gaze_reactive.h"

#include "gaze/register_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/io/field_codecs.h"
#include "platform/io/reflection.h"
#include "platform/ui/event_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/scene_operation.h"

#include <algorithm>
#include <string>

namespace hw::gaze {

namespace {
using G = GazeReactive;

// The position in this array is the index that wireTrigger() uses for its flags, so both lists
// must keep the same order. It is also the order in which missing entries are appended.
constexpr std::array<ui::EventKind, 5> kKinds = {
    ui::EventKind::PointerEnter, ui::EventKind::PointerExit, ui::EventKind::PointerDown,
    ui::EventKind::PointerUp, ui::EventKind::PointerClick};
}  // namespace

void registerGazeReactive(io::Registry& registry) {
    io::registerComponent<G>(registry, "GazeReactive")
        .field("distance", &G::distance)
        .field("clickWithGaze", &G::clickWithGaze)
        .field("gazeClickTime", &G::gazeClickTime)
        .field("myTrigger", &G::myTrigger)
        .field("timer", &G::timer)
        .field("isGazedAt", &G::isGazedAt)
        .field("hasPointerEnter", &G::hasPointerEnter)
        .field("hasPointerExit", &G::hasPointerExit)
        .field("hasPointerDown", &G::hasPointerDown)
        .field("hasPointerUp", &G::hasPointerUp)
        .field("hasPointerClick", &G::hasPointerClick);
    ui::registerOperation<G>(registry, "GazeReactive", "OnPointerEnter", &G::OnPointerEnter);
    ui::registerOperation<G>(registry, "GazeReactive", "OnPointerExit", &G::OnPointerExit);
    ui::registerOperation<G>(registry, "GazeReactive", "OnPointerDown", &G::OnPointerDown);
    ui::registerOperation<G>(registry, "GazeReactive", "OnPointerUp", &G::OnPointerUp);
    ui::registerOperation<G>(registry, "GazeReactive", "OnPointerClick", &G::OnPointerClick);
}

// Runs in two passes: the first attaches to entries already present, the second adds what is
// missing. Two entries of one kind both get a listener, so that handler then runs twice per event.
void GazeReactive::wireTrigger() {
    ui::EventTrigger& trigger = ui::EventTrigger::findOrAdd(gameObject());
    myTrigger = &trigger;
    std::array<bool*, 5> flags = {&hasPointerEnter, &hasPointerExit, &hasPointerDown, &hasPointerUp,
                                  &hasPointerClick};
    auto listen = [&](std::size_t index, std::size_t kind) {
        // Captures the kind by value because the callback outlives this function; a reference to
        // the local would dangle.
        auto body = [this, kind](ui::BaseEventData&) {
            switch (kKinds[kind]) {
                case ui::EventKind::PointerEnter:
                    OnPointerEnter();
                    break;
                case ui::EventKind::PointerExit:
                    OnPointerExit();
                    break;
                case ui::EventKind::PointerDown:
                    OnPointerDown();
                    break;
                case ui::EventKind::PointerUp:
                    OnPointerUp();
                    break;
                default:
                    // PointerClick is the one kind of kKinds left for this branch.
                    OnPointerClick();
                    break;
            }
        };
        listeners_.push_back(trigger.triggers[index].callback.subscribe(body));
    };
    for (std::size_t i = 0; i < trigger.triggers.size(); ++i) {
        const auto it = std::find(kKinds.begin(), kKinds.end(), trigger.triggers[i].eventID);
        // Entries of other kinds, such as drag or scroll, get no listener from this component.
        if (it == kKinds.end()) continue;
        const auto kind = static_cast<std::size_t>(it - kKinds.begin());
        listen(i, kind);
        *flags[kind] = true;
    }
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind) {
        if (*flags[kind]) continue;
        trigger.addEntry(kKinds[kind]);
        // The new entry is looked up as the last one, which relies on addEntry appending.
        listen(trigger.triggers.size() - 1, kind);
    }
}

void GazeReactive::updateDwell(float deltaTime) {
    if (!dwellUsable_) return;
    if (isGazedAt) {
        timer += deltaTime;
        // The limit must be exceeded, not just met. With gazeClickTime 3, a timer of 2.99 and a
        // frame of 0.02 give 3.01 and a click; the extra 0.01 is dropped by the restart from 0.
        if (timer > gazeClickTime) {
            timer = 0;
            for (ui::EventKind kind : {ui::EventKind::PointerDown, ui::EventKind::PointerUp,
                                       ui::EventKind::PointerClick}) {
                ui::PointerEventData record(ui::EventSystem::current());
                ui::execute(&gameObject(), record, kind);
            }
        }
    } else if (timer != 0) {
        // Draining instead of clearing lets a short glance away cost only its own length: 2 s of
        // gaze and 0.5 s away leave 1.5 s. The max stops the last step from going below 0.
        timer = std::max(timer - deltaTime, 0.0f);
    }
}

void GazeReactive::checkSettings(std::string_view type) {
    const std::string where = std::string(type) + " on '" + gameObject().path() + "': ";
    if (distance < 0) {
        engine().log().warning(where + "distance " + io::floatJson(distance).dump() +
                               " is negative; the gaze never reaches it");
    }
    // Stored even when clickWithGaze is off, since updateDwell() tests only this flag. It is
    // computed here and not again when gazeClickTime changes later.
    dwellUsable_ = gazeClickTime > 0;
    if (clickWithGaze && !dwellUsable_) {
        engine().log().warning(where + "gazeClickTime " + io::floatJson(gazeClickTime).dump() +
                               " is not positive; the dwell click is off");
    }
}

}  // namespace hw::gaze
