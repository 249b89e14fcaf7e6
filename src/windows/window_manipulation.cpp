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
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "windows/corner.h"
#include "windows/window_extent.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace hw::windows {

using core::Extensions;
using core::GameManager;

namespace {

// A mode button while its mode is on: pressed in, in the accent colour.
constexpr Color kModeOnColor{0.16f, 0.45f, 0.9f, 1};
// A plane whose normal is this close to the vertical counts as horizontal (cos 45 degrees).
constexpr float kHorizontalPlaneCos = 0.7071f;
// How far a window laid onto a wall stands off it, metres, so the wall never cuts into it.
constexpr float kWallClearance = 0.01f;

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

// The press that ends a mode only ends it: no click, drag or drop reaches what lies under it.
void consumePress() {
    if (ui::EventSystem* system = ui::EventSystem::current()) system->abandonPress();
}

// The active input module's view pointer (the centre of the view while gazing), or nullopt.
std::optional<Vec2> viewPointer() {
    const ui::EventSystem* system = ui::EventSystem::current();
    return system ? system->viewPointer() : std::nullopt;
}

// The pointer position in pixels as a vector (x, y, 0): the view centre while the gaze points,
// else the mouse or first finger.
Vec3 pointerPosition(const Input& input) {
    const Vec2 p = viewPointer().value_or(input.mousePosition());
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

// Lays the window onto a detected surface at `pose`: on a floor or table it stands upright
// facing the viewer (turned about the vertical only) with its lower edge on the surface; on
// a wall it lies flat against it, upright, facing out of it.
void layOnto(Transform& window, const ar::Pose& pose, const Transform* camera) {
    const Vec3 normal = pose.up();
    const Vec3 worldUp(0, 1, 0);
    if (std::abs(glm::dot(normal, worldUp)) >= kHorizontalPlaneCos) {
        Vec3 facing = camera ? camera->forward() : window.forward();
        facing.y = 0;
        if (glm::dot(facing, facing) < 1e-6f) facing = camera ? camera->up() : Vec3(0, 0, 1);
        facing.y = 0;
        window.setRotation(math::lookRotation(glm::normalize(facing), worldUp));
        window.setPosition(pose.position);
        // Standing on a floor its lower edge touches the surface; under a ceiling it hangs
        // from its upper edge.
        const auto [lowest, highest] = extentAlong(window.gameObject(), worldUp);
        if (lowest > highest) return;  // shows nothing
        const float edge = normal.y > 0 ? lowest : highest;
        window.setPosition(window.position() + worldUp * (pose.position.y - edge));
        return;
    }
    // The window's UI faces its -z: its forward looks into the wall.
    Vec3 up = worldUp - normal * glm::dot(worldUp, normal);
    window.setRotation(math::lookRotation(-normal, glm::normalize(up)));
    window.setPosition(pose.position + normal * kWallClearance);
}

std::string formatFloat(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// --- what every mode shares ---

void WindowController::endModes() {
    isFixed = isPinned = isPinnedToReal = isRotate = isResize = false;
    // The routines end at their next step; what they would give back at their end is given
    // back now.
    transform().setParent(nullptr, true);
    for (const Ref<ui::Button>& button : {moveButton, pinButton, pinToRealButton}) enable(button);
    for (const Ref<ui::Button>& corner : cornerButtons) enable(corner);
    if (isEnabledCorners) EnableResize();
}

void WindowController::showModes() {
    const std::pair<const Ref<ui::Button>&, bool> modes[] = {{moveButton, isFixed},
                                                             {pinButton, isPinned},
                                                             {pinToRealButton, isPinnedToReal},
                                                             {rotateButton, isRotate},
                                                             {resizeButton, isEnabledCorners}};
    for (const auto& [button, on] : modes) {
        ui::Image* image = button ? button->image() : nullptr;
        if (!image) continue;
        auto look = std::find_if(modeLooks_.begin(), modeLooks_.end(),
                                 [&](const auto& entry) { return entry.first == image; });
        if (look == modeLooks_.end()) {
            look = modeLooks_.insert(modeLooks_.end(), {Ref<ui::Image>(image), image->color});
        }
        // Only the hue changes: the opacity slider owns the alpha.
        const Color& shown = on ? kModeOnColor : look->second;
        image->color = Color(shown.r, shown.g, shown.b, image->color.a);
    }
}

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
            consumePress();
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
            layOnto(transform(), s_Hits.front().pose, gm->ARCamera.get());
        }
        if (press.held()) {
            isPinned = false;
            enable(pinButton);
            consumePress();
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

    bool wasHeld = false;
    while (isRotate) {
        Transform* camera = arCamera();
        if (looker && camera) looker->transform().lookAt(camera->position());

        const bool held = press.held();
        // A touch screen has no hover: the handle under the finger is picked as it lands.
        if (held && !wasHeld) pickHandle();
        wasHeld = held;
        if (held) {
            if (selected) {
                if (!startRotating) {
                    Debug::log("StartRotating");
                    startPos = math::normalize(rotationPointer());
                    startRotating = true;
                }
                // The turn per frame grows with the pointer's change of direction since the
                // drag began (both positions are unit vectors seen from the lower-left corner).
                const Vec3 p = math::normalize(rotationPointer());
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
            pickHandle();
            startRotating = false;
        }
        co_await EndOfFrame{};
    }
    setActive(gizmo, false);
}

Vec3 WindowController::rotationPointer() const {
    const std::optional<Vec2> centre = viewPointer();
    const Transform* camera = arCamera();
    const Camera* view = camera ? camera->getComponent<Camera>() : nullptr;
    if (!centre || !view) return pointerPosition(engine().input());
    // The view centre does not move on the screen; the head does. The pointer moves across the
    // world as the grabbed point moves the other way across the view.
    const Vec3 grabbed = view->worldToScreenPoint(handleGrabPoint_);
    return Vec3(2.0f * *centre - Vec2(grabbed), 0);
}

void WindowController::pickHandle() {
    const Transform* camera = arCamera();
    const Camera* view = camera ? camera->getComponent<Camera>() : nullptr;
    std::optional<physics::RaycastHit> hit;
    if (view) {
        hit = physics::PhysicsWorld::setUp(engine()).raycast(
            view->screenPointToRay(pointerPosition(engine().input())), physics::kInfinity,
            maskSelf);
    }
    SceneObject* hitObject = hit ? hit->gameObject() : nullptr;
    const bool onHandle =
        hitObject && (xRot == hitObject || yRot == hitObject || zRot == hitObject);
    if (onHandle) handleGrabPoint_ = hit->point;
    if (onHandle && selected != hitObject) {
        if (selected) reverseSelection();
        assignSelection(*hit);
    }
    if (selected && !(hitObject && selected == hitObject)) reverseSelection();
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
    // The window's scale per metre between the dragged point and the opposite corner: with
    // the finger on the corner the scale stays, and the corner then follows the finger.
    float gain = 0;
    if (const Ref<ui::Button>& opposite = dragged->oppositeCorner) {
        const float span =
            glm::distance(corner.transform().position(), opposite->transform().position());
        if (span > 0) gain = transform().localScale().x / span;
    }
    while (isResize && dragged) {
        // Where the pointer ray meets the window's plane, in front of the camera.
        const Camera* view = Camera::main();
        const Ref<ui::Button>& opposite = dragged->oppositeCorner;
        const Plane plane(transform().forward(), transform().position());
        float enter = 0;
        if (view && opposite && gain > 0) {
            const Ray ray = view->screenPointToRay(pointerPosition(input));
            if (plane.raycast(ray, enter)) {
                const Vec3 pivot = opposite->transform().position();
                // Absolute, not relative to the scale at the start of the drag.
                const float f = glm::distance(ray.getPoint(enter), pivot) * gain;
                Debug::log("Distance " + formatFloat(f));
                Extensions::ScaleAround(gameObject(), pivot, Vec3(f));
            }
        }
        // Only a lifted finger ends the drag, or while gazing the head-mounted viewer's
        // button let go; a mouse release does not.
        const bool lifted = input.touchCount() > 0 && input.getTouch(0).phase == TouchPhase::Ended;
        if (lifted || (viewPointer() && !input.getMouseButton(0))) {
            isResize = false;
            enable(button);
        }
        co_await EndOfFrame{};
    }
    // A press on another corner cleared the flag: this corner takes presses again.
    enable(button);
}

}  // namespace hw::windows
