// Window manipulation: move with the camera, pin to a detected surface, attach to the camera,
// rotate with the gizmo and resize by dragging a corner. Each mode is a flag its button
// inverts and a routine that does one step per frame, at the end of the frame, until it finds
// its flag clear.
//
// The press that starts a mode never also ends it: the routines that end on a press (or give
// their button back on one) look only at presses that begin after the mode started. A click
// arrives on release, when the pointer is no longer held; a press that is still down when a
// mode starts (a second finger, a pointer-down control, a gaze click) is skipped until it is
// released.

#include "windows/window_controller.h"

#include "core/extensions.h"
#include "core/game_manager.h"
#include "platform/ar/ar_raycast_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "windows/corner.h"

#include <charconv>

namespace hw::windows {

using core::Extensions;
using core::GameManager;

namespace {

// A resized window's uniform scale per metre between the dragged point and the opposite
// corner.
constexpr float kResizeGain = 1.6f;

// "The pointer is held" for a mode: mouse button 0 (which the first touch drives), counting
// only presses that began after the mode started.
class PressSinceStart {
public:
    explicit PressSinceStart(const Input& input)
        : input_(&input), skipping_(input.getMouseButton(0)) {}

    bool held() {
        if (!input_->getMouseButton(0)) {
            skipping_ = false;
            return false;
        }
        return !skipping_;
    }

private:
    const Input* input_;
    bool skipping_;  // the press that was down at the start has not been released yet
};

// The pointer position in pixels as a vector (x, y, 0).
Vec3 pointerPosition(const Input& input) {
    const Vec2 p = input.mousePosition();
    return Vec3(p.x, p.y, 0);
}

Transform* arCamera() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->ARCamera.get() : nullptr;
}

void disable(const Ref<ui::Button>& button) {
    if (button) Extensions::DisableButton(*button);
}

void enable(const Ref<ui::Button>& button) {
    if (button) Extensions::EnableButton(*button);
}

void setActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

std::string formatFloat(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// --- move with the camera ---

void WindowController::MoveWindow() {
    isFixed = !isFixed;
    if (isFixed) startRoutine(Move());
}

Routine WindowController::Move() {
    disable(moveButton);
    PressSinceStart press(engine().input());
    while (isFixed) {
        Debug::log("is fixed");
        if (Transform* camera = arCamera()) {
            transform().setParent(camera, true);
            transform().setRotation(camera->rotation());
        }
        if (press.held()) {
            isFixed = false;
            transform().setParent(nullptr, true);
            enable(moveButton);
        }
        co_await EndOfFrame{};
    }
}

// --- pin to a detected surface ---

void WindowController::PinWindow() {
    isPinned = !isPinned;
    if (isPinned) startRoutine(Pin());
}

Routine WindowController::Pin() {
    disable(pinButton);
    PressSinceStart press(engine().input());
    while (isPinned) {
        GameManager* gm = GameManager::Instance();
        // Only hits inside a plane's detected boundary; the list is reused every frame.
        if (gm && gm->ARRaycaster &&
            gm->ARRaycaster->raycast(gm->centerOfScreen, s_Hits,
                                     ar::TrackableType::PlaneWithinPolygon)) {
            const ar::Pose pose = s_Hits.front().pose;
            if (Transform* camera = gm->ARCamera.get()) transform().setRotation(camera->rotation());
            transform().setPosition(pose.position);
        }
        if (press.held()) {
            isPinned = false;
            enable(pinButton);
        }
        co_await EndOfFrame{};
    }
}

// --- attach to the camera ---

void WindowController::PinToRealWindow() {
    isPinnedToReal = !isPinnedToReal;
    if (isPinnedToReal) {
        startRoutine(PinToReal());
    } else {
        // Released where it is now; the routine ends at its next step.
        transform().setParent(nullptr, true);
    }
}

Routine WindowController::PinToReal() {
    disable(pinToRealButton);
    PressSinceStart press(engine().input());
    if (Transform* camera = arCamera()) {
        transform().setRotation(camera->rotation());
        transform().setParent(camera, true);
    }
    co_await EndOfFrame{};
    while (isPinnedToReal) {
        // The button comes back with the next press anywhere, so a second press on it can
        // release the window; the mode itself stays on.
        if (press.held()) enable(pinToRealButton);
        co_await EndOfFrame{};
    }
}

// --- rotate with the gizmo ---

void WindowController::RotateWindow() {
    isRotate = !isRotate;
    if (isRotate) startRoutine(Rotate());
}

Routine WindowController::Rotate() {
    const Input& input = engine().input();
    PressSinceStart press(input);
    setActive(gizmo, true);
    startPos = math::normalize(pointerPosition(input));
    setActive(xRot, true);
    setActive(yRot, true);
    setActive(zRot, true);
    setActive(looker, true);
    startRotating = false;

    while (isRotate) {
        Transform* camera = arCamera();
        if (looker && camera) looker->transform().lookAt(camera->position());

        if (press.held()) {
            if (selected) {
                if (!startRotating) {
                    Debug::log("StartRotating");
                    startPos = math::normalize(pointerPosition(input));
                    startRotating = true;
                }
                // The turn per frame grows with the pointer's change of direction since the
                // drag began (both positions are unit vectors seen from the lower-left corner).
                const Vec3 p = math::normalize(pointerPosition(input));
                Transform& self = transform();
                const Vec3 pivot = self.position();
                if (selected == xRot) {
                    self.rotateAround(pivot, -self.right(), rotateSensivity * (p.y - startPos.y));
                } else if (selected == yRot) {
                    self.rotateAround(pivot, -self.up(), -rotateSensivity * (p.x - startPos.x));
                } else if (selected == zRot) {
                    self.rotateAround(pivot, self.forward(), rotateSensivity * (p.y - startPos.y));
                }
            }
        } else {
            // Handle picking while the pointer is up (hovering, or where a finger last was).
            const Camera* view = camera ? camera->getComponent<Camera>() : nullptr;
            std::optional<physics::RaycastHit> hit;
            if (view) {
                hit = physics::PhysicsWorld::setUp(engine()).raycast(
                    view->screenPointToRay(pointerPosition(input)), physics::kInfinity, maskSelf);
            }
            SceneObject* hitObject = hit ? hit->gameObject() : nullptr;
            const bool onHandle =
                hitObject && (xRot == hitObject || yRot == hitObject || zRot == hitObject);
            if (onHandle) {
                if (selected) reverseSelection();
                assignSelection(*hit);
            }
            if (selected && !(hitObject && selected == hitObject)) reverseSelection();
            startRotating = false;
        }
        co_await EndOfFrame{};
    }
    setActive(gizmo, false);
}

// --- resize by a corner ---

void WindowController::EnableResize() {
    isEnabledCorners = !isEnabledCorners;
    setActive(corners, isEnabledCorners);
}

void WindowController::ResizeWindow(Ref<ui::Button> corner) {
    isResize = !isResize;
    Corner* dragged = corner ? corner->getComponent<Corner>() : nullptr;
    if (!dragged) return;
    Routine routine = Resize(*dragged);
    if (isResize) startRoutine(std::move(routine));
}

Routine WindowController::Resize(Corner& corner) {
    const Ref<Corner> dragged(&corner);
    const Ref<ui::Button> button(corner.getComponent<ui::Button>());
    disable(button);
    const Input& input = engine().input();
    while (isResize && dragged) {
        // Where the pointer ray meets the window's plane, in front of the camera.
        const Camera* view = Camera::main();
        const Ref<ui::Button>& opposite = dragged->oppositeCorner;
        const Plane plane(transform().forward(), transform().position());
        float enter = 0;
        if (view && opposite) {
            const Ray ray = view->screenPointToRay(pointerPosition(input));
            if (plane.raycast(ray, enter)) {
                const Vec3 pivot = opposite->transform().position();
                // Absolute, not relative to the scale at the start of the drag.
                const float f = glm::distance(ray.getPoint(enter), pivot) * kResizeGain;
                Debug::log("Distance " + formatFloat(f));
                Extensions::ScaleAround(gameObject(), pivot, Vec3(f));
            }
        }
        // Only a lifted finger ends the drag; a mouse release does not.
        if (input.touchCount() > 0 && input.getTouch(0).phase == TouchPhase::Ended) {
            isResize = false;
            enable(button);
        }
        co_await EndOfFrame{};
    }
    // A press on another corner cleared the flag: this corner takes presses again.
    enable(button);
}

}  // namespace hw::windows
