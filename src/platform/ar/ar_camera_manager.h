#pragma once
// ARCameraManager: the AR camera's frames and facing direction.
//
// While enabled and the session tracks, frameReceived is raised once per frame in frame
// step 5, after the plane objects of that frame were made. The requested facing direction
// takes effect at the next tracked frame (None counts as World; User only on devices with a
// user-facing camera). Belongs on the AR camera's object. Main thread.

#include "platform/ar/ar_types.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace hw::ar {

class ARCameraManager final : public Behaviour {
public:
    Event<ARCameraManager, const ARCameraFrameEventArgs&> frameReceived;

    CameraFacingDirection requestedFacingDirection() const;
    void setRequestedFacingDirection(CameraFacingDirection direction);
    CameraFacingDirection currentFacingDirection() const;

    void onEnable() override;
    void onDisable() override;

private:
    Connection frames_;
};

}  // namespace hw::ar
