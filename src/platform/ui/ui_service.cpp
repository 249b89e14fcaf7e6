/*
 * Keeps pointer lists of event systems, raycasters and canvases and drives them once a frame. The
 * private add and remove calls fill the lists; the service owns none of the objects, so an object
 * must be removed before it dies. A frame collects finished glyphs, lays out the canvases and then
 * ticks the front event system, so input is handled against this frame's layout. Materials are
 * made on first request and kept.
 */
#include "platform/ui/ui_service.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/material.h"
#include "platform/text/text_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

#include <algorithm>

namespace hw::ui {
namespace {
template <class T>
void eraseValue(std::vector<T*>& v, T* value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}
// A second add of a registered object changes nothing, so it keeps its place; for event systems
// the place decides which one is current.
template <class T>
void addUnique(std::vector<T*>& v, T* value) {
    if (std::find(v.begin(), v.end(), value) == v.end()) v.push_back(value);
}
}  // namespace

UiService::UiService() = default;
UiService::~UiService() = default;

const render::Material& UiService::defaultMaterial() {
    if (!uiMaterial_) uiMaterial_ = render::Material::withShader("UI/Default");
    return *uiMaterial_;
}

const render::Material& UiService::textMaterial() {
    if (!textMaterial_) textMaterial_ = render::Material::withShader("UI/Text");
    return *textMaterial_;
}

text::TextSystem* UiService::text() {
    text::TextSystem* system = text::TextSystem::shared();
    // first() is asked only when there is no system, so successful calls do not touch the
    // once-only state.
    if (!system && textFailure_.first()) {
        Debug::logError("UI texts are not drawn: " + text::TextSystem::sharedError());
    }
    return system;
}

UiService& UiService::of(Engine& engine) {
    if (auto* s = engine.findService<UiService>()) return *s;
    return engine.addService<UiService>();
}

UiService* UiService::find() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->findService<UiService>() : nullptr;
}

void UiService::frameStep() {
    // Glyphs made on the worker since the last frame go into the atlas before anything is laid
    // out or drawn.
    if (text::TextSystem* system = text::TextSystem::sharedIfMade()) system->glyphs().collect();
    if (!canvases_.empty()) {
        const Screen& screen = canvases_.front()->engine().screen();
        // Walks a copy, so a canvas added or removed during layout cannot invalidate the loop.
        for (Canvas* c : std::vector<Canvas*>(canvases_)) {
            c->layoutOverlay(screen);
            c->layoutAnchors();
        }
    }
    if (EventSystem* system = currentEventSystem()) system->tick();
}

void UiService::shutdown() {
    eventSystems_.clear();
    raycasters_.clear();
    canvases_.clear();
}

EventSystem* UiService::currentEventSystem() const {
    return eventSystems_.empty() ? nullptr : eventSystems_.front();
}

void UiService::makeCurrent(EventSystem& system) {
    auto it = std::find(eventSystems_.begin(), eventSystems_.end(), &system);
    if (it == eventSystems_.end()) return;
    // With A, B, C registered and C made current, the order becomes C, A, B: the others keep their
    // relative order.
    std::rotate(eventSystems_.begin(), it, it + 1);
}

void UiService::add(EventSystem& s) {
    addUnique(eventSystems_, &s);
}
void UiService::remove(EventSystem& s) {
    eraseValue(eventSystems_, &s);
}
void UiService::add(BaseRaycaster& r) {
    addUnique(raycasters_, &r);
}
void UiService::remove(BaseRaycaster& r) {
    eraseValue(raycasters_, &r);
}
void UiService::add(Canvas& c) {
    addUnique(canvases_, &c);
}
void UiService::remove(Canvas& c) {
    eraseValue(canvases_, &c);
}

}  // namespace hw::ui
