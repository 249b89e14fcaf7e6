#pragma once
// SessionReloader: reloads the AR session from a template and wires the pause, resume and
// reset buttons to the current session.
//
// ReloadSession() (bound to a control by the scene) destroys the object that carries
// `session`, waits one frame, then copies sessionTemplate and makes the copy's ARSession the
// new `session`. The buttons always carry exactly one listener each from this component, wired
// at start-up and again after every reload: pause switches off whatever `session` holds at
// click time, resume switches it on again, and reset resets the session current when the
// listener was wired, so it never reaches a session that a later reload destroyed. Without
// `session` ReloadSession does nothing; without a template the session is destroyed and none
// made. A reload asked for while one is under way does nothing.
//
// Ownership: the session objects belong to the scene; the listeners are this component's and
// end with it. Main thread only; the reload resumes with the routines waiting for a frame
// (frame step 7 of the next frame).

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace hw::ar {
class ARSession;
}
namespace hw::ui {
class Button;
}

namespace hw::placement {

class SessionReloader : public Behaviour {
public:
    Ref<ar::ARSession> session;
    Ref<ar::ARSession> sessionTemplate;  // the ARSession of a template's root
    Ref<ui::Button> pauseButton;
    Ref<ui::Button> resumeButton;
    Ref<ui::Button> resetButton;

    void ReloadSession();

    void start() override;
    void onDisable() override;

private:
    Routine DoReload();
    // Replaces the earlier listeners with one per button for the current session.
    void wireButtons();
    void setSessionEnabled(bool enabled);

    Connection pause_;
    Connection resume_;
    Connection reset_;
    bool reloading_ = false;
};

}  // namespace hw::placement
