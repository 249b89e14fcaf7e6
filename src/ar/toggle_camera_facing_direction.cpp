/*
 * Flips the requested AR camera between user-facing and world-facing when a finger touches down.
 * Initialising a namespace-scope constant registers the component with its two references, and
 * update then polls touch 0.
 */
#include "ar/toggle_camera_facing_direction.h"

#include "platform/ar/ar_camera_manager.h"
#include "platform/ar/ar_session.h"
#include "platform/engine/engine.h"
#include "platform/io/reflection.h"

namespace hw::placement {

struct ToggleCameraFacingDirectionFields {
    static io::Registered add() {
        using T = ToggleCameraFacingDirection;
        io::registerComponent<T>("ToggleCameraFacingDirection")
            .field("m_CameraManager", &T::m_CameraManager)
            .field("m_Session", &T::m_Session);
        return {};
    }
};

namespace {
const auto registration = ToggleCameraFacingDirectionFields::add();
}  // namespace

void ToggleCameraFacingDirection::update() {
    ar::ARCameraManager* camera = m_CameraManager.get();
    const Input& input = engine().input();
    if (!camera || !m_Session || input.touchCount() == 0) return;
    // A touch reports Began only as it starts, so holding or dragging a finger does not flip the
    // camera again.
    if (input.getTouch(0).phase != TouchPhase::Began) return;
    // Any request other than User counts as not user-facing, so the next tap asks for User.
    const bool userFacing = camera->requestedFacingDirection() == ar::CameraFacingDirection::User;
    camera->setRequestedFacingDirection(userFacing ? ar::CameraFacingDirection::World
                                                   : ar::CameraFacingDirection::User);
}

}  // namespace hw::placement
