#pragma once
// AwakeCanvasCamera: gives the world-space canvas on its object the AR camera
// (GameManager::ARCamera) as its event camera, once, when the object is created. Scenes put it
// on the canvases that pointer rays from the AR camera must reach. Main thread.

#include "platform/engine/component.h"

namespace hw::core {

class AwakeCanvasCamera : public Component {
public:
    void awake() override;
};

}  // namespace hw::core
