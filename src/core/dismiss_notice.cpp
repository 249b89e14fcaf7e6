#include "core/dismiss_notice.h"

#include "platform/engine/scene_object.h"
#include "platform/io/reflection.h"
#include "platform/ui/scene_operation.h"

namespace hw::core {

namespace {
const auto registration = io::registerComponent<DismissNotice>("DismissNotice")
                              .field("autoHideSeconds", &DismissNotice::autoHideSeconds);
const auto dismiss =
    ui::registerOperation<DismissNotice>("DismissNotice", "Dismiss", &DismissNotice::Dismiss);
}  // namespace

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
