/*
 * Picks one of two fixed messages on each enable, by following the chain from face manager to
 * subsystem to descriptor, and writes it into the label. Nothing is polled, so a later change in
 * support shows only at the next enable.
 */
#include "placement/eye_tracking_ui.h"

#include "placement/register_module.h"
#include "platform/ar/ar_face_manager.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/ui/text.h"

namespace hw::placement {
namespace {

// A null manager and a manager without a subsystem both count as no support, so onEnable can pass
// whatever its search gave.
bool tracksEyes(const ar::ARFaceManager* manager) {
    const ar::XRFaceSubsystem* subsystem = manager ? manager->subsystem() : nullptr;
    return subsystem && subsystem->descriptor().supportsEyeTracking;
}
}  // namespace

void registerEyeTrackingUi(io::Registry& registry) {
    io::registerComponent<EyeTrackingUI>(registry, "EyeTrackingUI")
        .field("m_Manager", &EyeTrackingUI::m_Manager);
}

void EyeTrackingUI::onEnable() {
    if (!m_Manager)
        m_Manager = Ref<ar::ARFaceManager>(engine().findObjectOfType<ar::ARFaceManager>());
    const char* message = tracksEyes(m_Manager.get()) ? kSupported : kNotSupported;
    if (auto* label = getComponent<ui::Text>()) {
        label->text = message;
    } else {
        engine().log().warning("EyeTrackingUI on '" + gameObject().path() +
                               "': no Text on its object for \"" + message + "\"");
    }
}

}  // namespace hw::placement
