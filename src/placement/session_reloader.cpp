/*
 * Replaces the AR session object at run time and keeps three buttons attached to the session.
 * start wires the buttons; ReloadSession starts the DoReload routine, which destroys the old
 * object, waits a frame, copies the template and wires again. reloading_ spans that wait and turns
 * further requests away.
 */
#include "placement/session_reloader.h"

#include "placement/register_module.h"
#include "platform/ar/ar_session.h"
#include "platform/engine/engine.h"
#include "platform/io/instantiate.h"
#include "platform/io/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/scene_operation.h"

#include <functional>

namespace hw::placement {
namespace {
using R = SessionReloader;
}  // namespace

void registerSessionReloader(io::Registry& registry) {
    io::registerComponent<R>(registry, "SessionReloader")
        .field("session", &R::session)
        .field("sessionTemplate", &R::sessionTemplate)
        .field("pauseButton", &R::pauseButton)
        .field("resumeButton", &R::resumeButton)
        .field("resetButton", &R::resetButton);
    // Registered by name beside the fields, so that a control in a scene can be bound to the
    // method.
    ui::registerOperation<R>(registry, "SessionReloader", "ReloadSession", &R::ReloadSession);
}

void SessionReloader::start() {
    wireButtons();
}

void SessionReloader::onDisable() {
    // Switching off stops a reload under way; the next one may start afresh.
    reloading_ = false;
}

void SessionReloader::ReloadSession() {
    if (!session || reloading_) return;
    startRoutine(DoReload());
}

Routine SessionReloader::DoReload() {
    reloading_ = true;
    engine().destroy(session->gameObject());
    co_await NextFrame{};
    // Cleared before the template is checked, so a reload without a template does not leave later
    // requests blocked.
    reloading_ = false;
    if (sessionTemplate) {
        SceneObject& copy = io::instantiate(sessionTemplate->gameObject());
        session = Ref<ar::ARSession>(copy.getComponent<ar::ARSession>());
    }
    // Needed after the session changes, because the old reset listener still holds the reference
    // to the destroyed one.
    wireButtons();
}

void SessionReloader::setSessionEnabled(bool enabled) {
    // With no session, pause and resume clicks do nothing.
    if (ar::ARSession* current = session.get()) current->setEnabled(enabled);
}

void SessionReloader::wireButtons() {
    // A button's listener: a Connection that is empty without the button. Assigning drops the
    // earlier listener.
    auto listen = [](const Ref<ui::Button>& button, std::function<void()> handler) {
        return button ? button->onClick.subscribe(std::move(handler)) : Connection();
    };
    pause_ = listen(pauseButton, [this] { setSessionEnabled(false); });
    resume_ = listen(resumeButton, [this] { setSessionEnabled(true); });
    // Captures a copy of the reference, unlike pause and resume, which capture this and read the
    // member at each click.
    reset_ = listen(resetButton, [target = session] {
        if (ar::ARSession* bound = target.get()) bound->reset();
    });
}

}  // namespace hw::placement
