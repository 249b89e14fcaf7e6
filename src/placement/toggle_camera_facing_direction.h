#pragma once
// ToggleCameraFacingDirection: flips the AR camera between the world-facing and the
// user-facing camera on each tap.
//
// In the frame in which the first touch begins, while both the camera manager and the session
// are set, the requested facing direction becomes World when it is User, and User otherwise
// (World or None). Touches that continue flip nothing. The tracker switches at its next
// tracked frame, to the user-facing camera only where the device has one.
//
// A session reload (SessionReloader) destroys the session object and makes a new one: once
// the session it was given is gone, the component takes the scene's session that replaced it,
// so the flip keeps working after a reload. Without a session ever given it flips nothing.
// Main thread only; runs in update (frame step 6).

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace hw::ar {
class ARCameraManager;
class ARSession;
}  // namespace hw::ar

namespace hw::placement {

class ToggleCameraFacingDirection : public Behaviour {
public:
    Ref<ar::ARCameraManager> cameraManager() const { return m_CameraManager; }
    void setCameraManager(Ref<ar::ARCameraManager> value) { m_CameraManager = std::move(value); }
    Ref<ar::ARSession> session() const { return m_Session; }
    void setSession(Ref<ar::ARSession> value);

    void start() override;
    void update() override;

private:
    friend struct ToggleCameraFacingDirectionFields;
    // The given session, or the one that replaced it after a reload; null without either.
    ar::ARSession* currentSession();

    Ref<ar::ARCameraManager> m_CameraManager;
    Ref<ar::ARSession> m_Session;
    bool sessionGiven_ = false;  // a session was set, so its replacement is followed
};

}  // namespace hw::placement
