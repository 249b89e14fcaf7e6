/*
 * Switches the requested camera side when a tap begins and a session exists. update does the work
 * and asks currentSession, which searches the scene once the held reference is empty.
 * sessionGiven_ permits that search; setSession sets it, and start sets it for a session that came
 * in through the registered fields.
 */
#include "placement/toggle_camera_facing_direction.h"

#include "placement/register_module.h"
#include "platform/ar/ar_camera_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::placement {

struct ToggleCameraFacingDirectionFields {
    static void add(io::Registry& registry) {
        using T = ToggleCameraFacingDirection;
        io::registerComponent<T>(registry, "ToggleCameraFacingDirection")
            .field("m_CameraManager", &T::m_CameraManager)
            .field("m_Session", &T::m_Session);
    }
};

void registerToggleCameraFacingDirection(io::Registry& registry) {
    ToggleCameraFacingDirectionFields::add(registry);
}

void ToggleCameraFacingDirection::setSession(Ref<ar::ARSession> value) {
    m_Session = std::move(value);
    // An empty reference clears the flag too, which ends the search for a replacement.
    sessionGiven_ = static_cast<bool>(m_Session);
}

void ToggleCameraFacingDirection::start() {
    // The old value is kept, so a session that was given and has gone before start still counts.
    sessionGiven_ = sessionGiven_ || m_Session;
}

ar::ARSession* ToggleCameraFacingDirection::currentSession() {
    // The result is stored, so the search runs again only when that session goes too, or when none
    // was found.
    if (!m_Session && sessionGiven_) {
        m_Session = Ref<ar::ARSession>(engine().findObjectOfType<ar::ARSession>());
    }
    return m_Session.get();
}

void ToggleCameraFacingDirection::update() {
    ar::ARCameraManager* camera = m_CameraManager.get();
    const Input& input = engine().input();
    if (!camera || input.touchCount() == 0) return;
    // The phase is tested first, so the scene search can run only in a frame where a touch begins,
    // not in each frame.
    if (input.getTouch(0).phase != TouchPhase::Began || !currentSession()) return;
    const bool userFacing = camera->requestedFacingDirection() == ar::CameraFacingDirection::User;
    camera->setRequestedFacingDirection(userFacing ? ar::CameraFacingDirection::World
                                                   : ar::CameraFacingDirection::User);
}

}  // namespace hw::placement
