/*
 * Maps each dialog kind to a fixed lower-case name.
 */
#include "platform/web/web_view_backend.h"

namespace hw::web {

std::string_view dialogKindName(DialogKind kind) {
    switch (kind) {
        case DialogKind::Alert:
            return "alert";
        case DialogKind::Confirm:
            return "confirm";
        case DialogKind::Prompt:
            return "prompt";
        case DialogKind::BeforeUnload:
            return "beforeunload";
    }
    // Reached only by a value that matches no case above, such as a cast integer.
    return "alert";
}

}  // namespace hw::web
