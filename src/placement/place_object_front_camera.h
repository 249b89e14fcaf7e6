#pragma once
// PlaceObjectFrontCamera: the placement preview and tap-to-place, one per scene, reached
// through PlaceObjectFrontCamera::Instance().
//
// While the preview shows (state Preview) it hangs 0.5 m in front of the AR camera with the
// camera's rotation and is tinted every frame by a box cast along the camera's forward
// direction: a first hit on an object tagged "Plane" blocks placement (cantSpawnColor),
// anything else or nothing allows it (availableSpawnColor). A touch that begins while the
// preview shows and placement was allowed in the previous frame, and that is not over UI,
// raises onPlacedObject, copies the placed template 0.65 m in front of the camera with the
// camera's rotation, records it in GameManager::planes and hides the preview (state
// Disabled). While the input module points with the view centre (gaze), the press of the
// primary button places instead of a touch, unless what the gaze rests on took it. While the
// preview shows red, `blockedHint` (a scene object, a world-space canvas
// whose rect hangs from its top edge) hangs just under it, facing the viewer, and says why no
// window can be placed; otherwise it is hidden. The component never decides by itself to show the
// preview: the onboarding prompts, the window-count watcher and a window's add button call
// EnablePreview().
//
//   Connection c = PlaceObjectFrontCamera::onPlacedObject.subscribe([] { ... });  // each placement
//   if (auto* place = PlaceObjectFrontCamera::Instance()) place->EnablePreview();
//
// Ownership: the preview is a copy of previewTemplate made once at start-up and owned by the
// scene; it is never destroyed by this component. Placed windows belong to the scene.
// Threads: main thread, except subscribing to onPlacedObject and disconnecting, which are safe from
// any thread.

#include "core/to_singleton.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/physics/raycast_hit.h"

#include <cstdint>

namespace hw {
class SceneObject;
class Transform;
}  // namespace hw

namespace hw::placement {

class PlaceObjectFrontCamera : public core::ToSingleton<PlaceObjectFrontCamera> {
public:
    enum class State : std::int32_t { Disabled = 0, Preview = 1 };

    // Distances in front of the camera, in metres.
    static constexpr float kPreviewDistance = 0.5f;
    static constexpr float kPlacementDistance = 0.65f;
    // Depth of the box cast (half extent along the camera's forward), in metres.
    static constexpr float kCastHalfDepth = 0.05f;

    State currentState = State::Disabled;
    // The preview object, made at start-up and shown only in state Preview.
    Ref<SceneObject> spawnedPreview;
    // What a tap creates (the browser window template).
    Ref<SceneObject> m_PlacedTemplate;
    // The preview's template; its root carries the mesh renderer that is tinted.
    Ref<SceneObject> previewTemplate;
    Color availableSpawnColor{0.25f, 0.85f, 1.0f, 0.45f};
    Color cantSpawnColor{1.0f, 0.3f, 0.25f, 0.45f};
    // Shown under the preview while placement is blocked; may be unset.
    Ref<SceneObject> blockedHint;
    // Gap between the preview's lower edge and the hint, in metres.
    static constexpr float kHintGap = 0.01f;
    // Draws the box cast each frame with the engine's debug lines, in the verdict's colour:
    // the start box, the sweep, and the box at the hit (kDebugMissLength ahead without one).
    // They show where a renderer draws debug lines (F3 in the viewer); an engine without
    // debug lines draws nothing.
    bool debugBoxCast = true;
    static constexpr float kDebugMissLength = 3.0f;

    // Raised once per placement, before the content is created. Handlers run in the order
    // they were added.
    static inline StaticEvent<PlaceObjectFrontCamera> onPlacedObject;

    // Shows the preview; harmless while it already shows.
    void EnablePreview();

    // The object the last placement created, or null.
    SceneObject* lastPlaced() const { return spawnedObject.get(); }
    // Verdict of the last box cast (false until the first cast ran).
    bool placementAllowed() const { return canSpawn; }

    void start() override;
    void update() override;

private:
    friend struct PlaceObjectFrontCameraFields;

    void Preview();
    void OnPositionContent();
    // Positions and tints the preview and refreshes canSpawn.
    void updatePreview(const Transform& camera);
    // Shows the blocked hint under the preview, or hides it.
    void updateHint(const Transform& camera, bool shown);

    Ref<SceneObject> spawnedObject;
    bool canSpawn = false;
    physics::RaycastHit hit;
};

}  // namespace hw::placement
