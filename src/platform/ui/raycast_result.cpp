/*
 * Finds a hit's camera through its weak raycaster reference, null once that raycaster is
 * destroyed.
 */
#include "platform/ui/raycast_result.h"

#include "platform/ui/base_raycaster.h"

namespace hw::ui {

Camera* RaycastResult::eventCamera() const {
    BaseRaycaster* raycaster = module.get();
    return raycaster ? raycaster->eventCamera() : nullptr;
}

}  // namespace hw::ui
