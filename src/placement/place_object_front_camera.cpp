// PlaceObjectFrontCamera: start-up, the per-frame touch handling and preview update, and the
// placement itself.

#include "placement/place_object_front_camera.h"

#include "core/game_manager.h"
#include "diagnostics/extension_debug.h"
#include "placement/register_module.h"
#include "platform/ar/ar_tracker.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/io/instantiate.h"
#include "platform/io/reflection.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/base_input_module.h"
#include "platform/ui/event_system.h"

namespace hw::placement {

using core::GameManager;

struct PlaceObjectFrontCameraFields {
    static void add(io::Registry& registry) {
        using P = PlaceObjectFrontCamera;
        io::registerEnum<P::State>(
            registry, "PlaceObjectFrontCamera.State",
            {{"Disabled", P::State::Disabled}, {"Preview", P::State::Preview}});
        io::registerComponent<P>(registry, "PlaceObjectFrontCamera")
            .field("currentState", &P::currentState)
            .field("spawnedPreview", &P::spawnedPreview)
            .field("spawnedObject", &P::spawnedObject)
            .field("m_PlacedTemplate", &P::m_PlacedTemplate)
            .field("previewTemplate", &P::previewTemplate)
            .field("availableSpawnColor", &P::availableSpawnColor)
            .field("cantSpawnColor", &P::cantSpawnColor)
            .field("blockedHint", &P::blockedHint)
            .field("debugBoxCast", &P::debugBoxCast)
            .field("canSpawn", &P::canSpawn);
    }
};

namespace {

// A touch that a screen of this size can have produced.
bool onScreen(const Vec2& p, const Screen& screen) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(screen.width()) &&
           p.y < static_cast<float>(screen.height());
}

}  // namespace

void registerPlaceObjectFrontCamera(io::Registry& registry) {
    PlaceObjectFrontCameraFields::add(registry);
}

void PlaceObjectFrontCamera::start() {
    currentState = State::Disabled;
    // At the template's own pose, at the scene root; hidden until someone asks for it.
    spawnedPreview = Ref<SceneObject>(&io::instantiate(*previewTemplate));
    spawnedPreview->setActive(false);
    if (blockedHint) blockedHint->setActive(false);
    if (GameManager* gm = GameManager::Instance()) gm->StartCheckWindowCount();
}

void PlaceObjectFrontCamera::EnablePreview() {
    Preview();
}

void PlaceObjectFrontCamera::Preview() {
    if (spawnedPreview) spawnedPreview->setActive(true);
    currentState = State::Preview;
}

void PlaceObjectFrontCamera::update() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // While tracking is limited the device's idea of the room is off: nothing is placed, and
    // the preview waits hidden until tracking is normal again.
    const ar::ARTracker* tracker = engine().findService<ar::ARTracker>();
    const bool limited = tracker && tracker->state() == ar::ARSessionState::SessionTracking &&
                         tracker->trackingState() != ar::TrackingState::Tracking;
    if (spawnedPreview && currentState == State::Preview) {
        if (spawnedPreview->activeSelf() == limited) spawnedPreview->setActive(!limited);
    }
    if (limited) {
        updateHint(gm->ARCamera ? *gm->ARCamera : transform(), false);
        return;
    }
    const Input& input = engine().input();
    const ui::EventSystem* events = ui::EventSystem::current();
    if (const ui::BaseInputModule* gaze = events ? events->currentInputModule() : nullptr;
        gaze && gaze->viewPointer()) {
        // Gazing: the head-mounted viewer's one button places where the view is centred,
        // unless what the gaze rests on took the press (a control, a page).
        if (input.getMouseButtonDown(0) && currentState == State::Preview && canSpawn &&
            !(gaze->viewPointerRecord() && gaze->viewPointerRecord()->pressTarget())) {
            OnPositionContent();
        }
    } else if (input.touchCount() > 0) {
        // A finger on a control belongs to the UI: the whole update waits for it to lift.
        if (events && events->isPointerOverGameObject(gm->pointerId)) return;
        const Touch& touch = input.getTouch(0);
        // The verdict is the previous frame's: the preview has not been cast for this one.
        if (touch.phase == TouchPhase::Began && currentState == State::Preview && canSpawn &&
            onScreen(touch.position, engine().screen())) {
            OnPositionContent();
        }
    }
    if (!gm->ARCamera) return;
    if (currentState == State::Preview) updatePreview(*gm->ARCamera);
    updateHint(*gm->ARCamera, currentState == State::Preview && !canSpawn);
}

void PlaceObjectFrontCamera::updateHint(const Transform& camera, bool shown) {
    if (!blockedHint) return;
    if (blockedHint->activeSelf() != shown) blockedHint->setActive(shown);
    if (!shown) return;
    const Transform& preview = spawnedPreview->transform();
    const float below = 0.5f * preview.localScale().y + kHintGap;
    blockedHint->transform().setPositionAndRotation(preview.position() - camera.up() * below,
                                                    camera.rotation());
}

void PlaceObjectFrontCamera::updatePreview(const Transform& camera) {
    Transform& preview = spawnedPreview->transform();
    preview.setPositionAndRotation(camera.position() + camera.forward() * kPreviewDistance,
                                   camera.rotation());

    // The box has the preview's outline (its mesh measures 1 x 1 before scaling), so the
    // verdict is about the spot the preview covers.
    const Vec3 scale = preview.localScale();
    const Vec3 halfExtents(0.5f * scale.x, 0.5f * scale.y, kCastHalfDepth);
    const std::optional<physics::RaycastHit> cast = physics::PhysicsWorld::setUp(engine()).boxCast(
        camera.position(), halfExtents, camera.forward(), preview.rotation(), physics::kInfinity,
        kDefaultRaycastLayers, physics::QueryTriggerInteraction::UseGlobal);
    hit = cast.value_or(physics::RaycastHit{});

    const SceneObject* first = cast ? cast->gameObject() : nullptr;
    canSpawn = !(first && first->compareTag("Plane"));
    if (render::MeshRenderer* renderer = spawnedPreview->getComponent<render::MeshRenderer>()) {
        if (Ref<render::Material> material = renderer->material()) {
            material->setColor(canSpawn ? availableSpawnColor : cantSpawnColor);
        }
    }
    if (debugBoxCast) {
        const Color verdict = canSpawn ? availableSpawnColor : cantSpawnColor;
        diagnostics::ExtensionDebug::DrawBoxCastBox(
            camera.position(), halfExtents, preview.rotation(), camera.forward(),
            cast ? cast->distance : kDebugMissLength, Color(verdict.r, verdict.g, verdict.b, 1));
    }
}

void PlaceObjectFrontCamera::OnPositionContent() {
    GameManager& gm = *GameManager::Instance();
    onPlacedObject.invoke();

    const Transform& camera = *gm.ARCamera;
    SceneObject& placed = io::instantiate(*m_PlacedTemplate,
                                          camera.position() + camera.forward() * kPlacementDistance,
                                          camera.rotation());
    spawnedObject = Ref<SceneObject>(&placed);
    gm.planes.push_back(Ref<Transform>(&placed.transform()));

    spawnedPreview->setActive(false);
    currentState = State::Disabled;
    updateHint(camera, false);
}

}  // namespace hw::placement
