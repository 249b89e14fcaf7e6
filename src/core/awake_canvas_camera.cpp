/*
 * Gives the canvas beside this component the camera found through the game manager.
 */
#include "core/awake_canvas_camera.h"

#include "core/game_manager.h"
#include "core/register_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/transform.h"
#include "platform/io/reflection.h"
#include "platform/ui/canvas.h"

namespace hw::core {

void AwakeCanvasCamera::awake() {
    ui::Canvas* canvas = getComponent<ui::Canvas>();
    // Instance() may create a manager here; its ARCamera is then null and the canvas keeps its
    // camera.
    GameManager* gm = GameManager::Instance();
    if (!canvas || !gm || !gm->ARCamera) return;
    canvas->worldCamera = Ref<Camera>(gm->ARCamera->gameObject().getComponent<Camera>());
}

void registerAwakeCanvasCamera(io::Registry& registry) {
    io::registerComponent<AwakeCanvasCamera>(registry, "AwakeCanvasCamera");
}

}  // namespace hw::core
