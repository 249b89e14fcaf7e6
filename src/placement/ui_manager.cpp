// UIManager: the onboarding prompts' subscriptions, the switch from the move-device prompt
// to the tap-to-place prompt, and the end of the guidance at the first placement.

#include "placement/ui_manager.h"

#include "placement/place_object_front_camera.h"
#include "placement/register_module.h"
#include "platform/animation/animator.h"
#include "platform/ar/ar_camera_manager.h"
#include "platform/ar/ar_plane_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/io/reflection.h"

namespace hw::placement {

// The camera manager is registered as a property so that a value set through the registry passes
// through setCameraManager, which moves the frame subscription. The other members need no such
// step and are plain fields.
struct UIManagerFields {
    static void add(io::Registry& registry) {
        using U = UIManager;
        io::registerComponent<U>(registry, "UIManager")
            .property("m_CameraManager", &U::cameraManager, &U::setCameraManager)
            .field("m_PlaneManager", &U::m_PlaneManager)
            .field("m_MoveDeviceAnimation", &U::m_MoveDeviceAnimation)
            .field("m_TapToPlaceAnimation", &U::m_TapToPlaceAnimation)
            .field("isSpawned", &U::isSpawned)
            .field("m_ShowingMoveDevice", &U::m_ShowingMoveDevice)
            .field("m_ShowingTapToPlace", &U::m_ShowingTapToPlace);
    }
};

void registerUiManager(io::Registry& registry) {
    UIManagerFields::add(registry);
}

void UIManager::onEnable() {
    subscribeFrames();
    placedConnection_ =
        PlaceObjectFrontCamera::onPlacedObject.subscribe([this] { PlacedObject(); });
}

void UIManager::onDisable() {
    unsubscribeFrames();
    placedConnection_.disconnect();
}

void UIManager::setCameraManager(Ref<ar::ARCameraManager> value) {
    if (value == m_CameraManager) return;
    // Must come before the new subscription: subscribeFrames returns early while the connection is
    // live, so the old manager would otherwise stay the one listened to.
    unsubscribeFrames();
    m_CameraManager = std::move(value);
    // While disabled only the reference changes, and onEnable subscribes to it later.
    if (isActiveAndEnabled()) subscribeFrames();
}

void UIManager::subscribeFrames() {
    // The connected test keeps FrameChanged from being subscribed twice.
    if (!m_CameraManager || frameConnection_.connected()) return;
    frameConnection_ = m_CameraManager->frameReceived.subscribe(
        [this](const ar::ARCameraFrameEventArgs& frame) { FrameChanged(frame); });
}

void UIManager::unsubscribeFrames() {
    frameConnection_.disconnect();
}

bool UIManager::PlanesFound() const {
    return m_PlaneManager && m_PlaneManager->trackables().count() > 0;
}

void UIManager::FrameChanged(const ar::ARCameraFrameEventArgs&) {
    // m_ShowingMoveDevice doubles as the one-time latch. It is cleared below, so later frames stop
    // here and the triggers are not set again.
    if (!PlanesFound() || !m_ShowingMoveDevice) return;
    // A missing preview or animator skips its own step only; the flags still change.
    if (PlaceObjectFrontCamera* preview = PlaceObjectFrontCamera::Instance()) {
        preview->EnablePreview();
    }
    if (m_MoveDeviceAnimation) m_MoveDeviceAnimation->setTrigger(k_FadeOffAnim);
    if (m_TapToPlaceAnimation) m_TapToPlaceAnimation->setTrigger(k_FadeOnAnim);
    m_ShowingTapToPlace = true;
    m_ShowingMoveDevice = false;
}

// Traced through the flags: a found plane sets m_ShowingTapToPlace, the first placement clears it
// and sets isSpawned, this call sets it again, and the next placement clears it once more.
void UIManager::ShowTapToPlaceAgain() {
    // Before the first placement the opening guidance is still in charge, and a prompt already
    // showing must not get a second fade-in trigger.
    if (!isSpawned || m_ShowingTapToPlace) return;
    // Listening for the next placement again, which ends the guidance as the first one did.
    gameObject().setActive(true);
    if (m_TapToPlaceAnimation) m_TapToPlaceAnimation->setTrigger(k_FadeOnAnim);
    m_ShowingTapToPlace = true;
}

void UIManager::PlacedObject() {
    isSpawned = true;
    // Ends both subscriptions at once (onDisable), so no further frame arrives here.
    gameObject().setActive(false);
    // A placement can come before any plane was found; the tap-to-place prompt never appeared
    // then, so there is nothing to fade out.
    if (m_ShowingTapToPlace) {
        if (m_TapToPlaceAnimation) m_TapToPlaceAnimation->setTrigger(k_FadeOffAnim);
        m_ShowingTapToPlace = false;
    }
}

}  // namespace hw::placement
