#include "core/dismiss_notice.h"

#include "core/register_module.h"
#include "platform/engine/scene_object.h"
#include "platform/io/reflection.h"
#include "platform/ui/scene_operation.h"

namespace hw::core {

void registerDismissNotice(io::Registry& registry) {
    io::registerComponent<DismissNotice>(registry, "DismissNotice")
        .field("autoHideSeconds", &DismissNotice::autoHideSeconds);
    ui::registerOperation<DismissNotice>(registry, "DismissNotice", "Dismiss",
                                         &DismissNotice::Dismiss);
}

void DismissNotice::onEnable() {
    // Routines stop when the object is switched off, so each showing starts its own count.
    if (autoHideSeconds > 0) startRoutine(hideLater());
}

Routine DismissNotice::hideLater() {
    co_await Seconds{autoHideSeconds};
    Dismiss();
}

void DismissNotice::Dismiss() {
    gameObject().setActive(false);
}

}  // namespace hw::core
