#pragma once
// DismissNotice: lets a notice (such as the maximum-windows notice) go away again, like a
// phone's toast: it switches its own object off `autoHideSeconds` after each time the object
// is shown (0: never by itself), or at once when a control calls Dismiss (a scene operation,
// e.g. an OK button's click entry). Main thread.

#include "platform/engine/component.h"

namespace hw::core {

class DismissNotice : public Behaviour {
public:
    float autoHideSeconds = 4;

    void onEnable() override;
    // Hides the notice now.
    void Dismiss();

private:
    Routine hideLater();
};

}  // namespace hw::core
