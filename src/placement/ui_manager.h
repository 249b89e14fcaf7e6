#pragma once
// UIManager: the first-use guidance of the AR browser, one per scene, reached through
// UIManager::Instance().
//
// At launch the move-device prompt shows (the scene makes it visible; nothing fades it in).
// On the first AR camera frame in which the plane manager tracks a plane, the move-device
// prompt fades out ("FadeOff"), the tap-to-place prompt fades in ("FadeOn") and the placement
// preview is shown. At the first placement (PlaceObjectFrontCamera::onPlacedObject) it records
// that content exists (`isSpawned`, never reset), deactivates its own object and fades the
// tap-to-place prompt out. The window-count watcher reads `isSpawned` from then on, through
// the instance it bound while the object was still active. When the last window has closed
// and the watcher brings the preview back, it calls ShowTapToPlaceAgain: the object is active
// again and the tap-to-place prompt fades in, until the next placement ends the guidance as
// the first one did.
//
// Subscriptions: while enabled, FrameChanged listens to the camera manager's frame event and
// PlacedObject to onPlacedObject; disabling ends both. Main thread only.

#include "core/to_singleton.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

#include <utility>

namespace hw::animation {
class Animator;
}

namespace hw::ar {
class ARCameraManager;
class ARPlaneManager;
struct ARCameraFrameEventArgs;
}  // namespace hw::ar

namespace hw::placement {

class UIManager : public core::ToSingleton<UIManager> {
public:
    static constexpr const char* k_FadeOffAnim = "FadeOff";
    static constexpr const char* k_FadeOnAnim = "FadeOn";

    // Becomes true at the first placement and stays true for the run.
    bool isSpawned = false;

    Ref<ar::ARCameraManager> cameraManager() const { return m_CameraManager; }
    // Moves the frame subscription to the new camera manager (only while enabled); setting
    // the one already held changes nothing.
    void setCameraManager(Ref<ar::ARCameraManager> value);
    Ref<ar::ARPlaneManager> planeManager() const { return m_PlaneManager; }
    void setPlaneManager(Ref<ar::ARPlaneManager> value) { m_PlaneManager = std::move(value); }
    Ref<animation::Animator> moveDeviceAnimation() const { return m_MoveDeviceAnimation; }
    void setMoveDeviceAnimation(Ref<animation::Animator> value) {
        m_MoveDeviceAnimation = std::move(value);
    }
    Ref<animation::Animator> tapToPlaceAnimation() const { return m_TapToPlaceAnimation; }
    void setTapToPlaceAnimation(Ref<animation::Animator> value) {
        m_TapToPlaceAnimation = std::move(value);
    }

    // Whether the plane manager tracks at least one plane (false without a plane manager).
    bool PlanesFound() const;
    // The camera manager's frame event: the first frame with a tracked plane switches the
    // prompts and shows the preview, once per run.
    void FrameChanged(const ar::ARCameraFrameEventArgs& frame);
    // onPlacedObject: content exists; the guidance ends.
    void PlacedObject();
    // No window is open any more and the preview is back: the tap-to-place prompt shows again
    // until the next placement. Only after a first placement; harmless while it shows.
    void ShowTapToPlaceAgain();

    bool showingMoveDevice() const { return m_ShowingMoveDevice; }
    bool showingTapToPlace() const { return m_ShowingTapToPlace; }

    void onEnable() override;
    void onDisable() override;

private:
    friend struct UIManagerFields;

    void subscribeFrames();
    void unsubscribeFrames();

    Ref<ar::ARCameraManager> m_CameraManager;
    Ref<ar::ARPlaneManager> m_PlaneManager;
    Ref<animation::Animator> m_MoveDeviceAnimation;
    Ref<animation::Animator> m_TapToPlaceAnimation;
    bool m_ShowingMoveDevice = true;
    bool m_ShowingTapToPlace = false;

    // FrameChanged on the camera manager's frames, PlacedObject on every placement.
    Connection frameConnection_;
    Connection placedConnection_;
};

}  // namespace hw::placement
