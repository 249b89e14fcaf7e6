#pragma once
// cameraControl: an orbit camera for viewing a gizmo scene with the mouse. The scroll wheel
// zooms towards `target` (never closer than about 3 m), the middle button orbits around the
// target's vertical axis and slides the camera up and down, the middle button with Left Alt
// pans camera and target together; after every frame the object looks at the target.
// Unless `allowGoUnderGround`, the camera ends no frame lower than 0.5 m. Every move follows
// the wheel's notches and the pointer's pixels alone, so it is the same at any frame rate.
//
// Runs on its own object (normally the main camera) and owns nothing. Main thread only, one
// update per frame.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hw::gizmo {

class cameraControl : public Behaviour {
public:
    float sensitivity = 0;
    Vec3 target{0};
    bool allowGoUnderGround = false;

    // The closest the camera stays to the target, and where a closer camera is put back.
    static constexpr float kMinDistance = 3;
    static constexpr float kPushBackDistance = 3.1f;
    // The lowest height a camera ends a frame at, unless allowGoUnderGround.
    static constexpr float kFloor = 0.5f;
    // Seconds that one wheel notch and one pixel of travel count for in the zoom, orbit and
    // slide rates (sensitivity x this x notches or pixels).
    static constexpr float kStepTime = 1.0f / 60;

    void update() override;

private:
    Vec2 mos_{0};
};

}  // namespace hw::gizmo
