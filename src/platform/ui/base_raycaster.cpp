/*
 * Ties registration with UiService to the enable callbacks, so overrides must call these too.
 */
#include "platform/ui/base_raycaster.h"

#include "platform/ui/ui_service.h"

namespace hw::ui {

void BaseRaycaster::onEnable() {
    UiService::of(engine()).add(*this);
}
void BaseRaycaster::onDisable() {
    UiService::of(engine()).remove(*this);
}

}  // namespace hw::ui
