#pragma once
// UiService: the engine service of the pointer-event system (frame step 5, ServiceOrder::
// Events). It keeps the engine's event systems and raycasters in the order they were enabled,
// lays out screen-overlay canvases for the current screen size, and runs the current event
// system's step once per frame. It also holds what canvases draw with: the default UI and text
// materials, and hands out the process's text system (text/text_system.h).
//
// One per engine, created on first use (UiService::of). Main thread only.

#include "platform/engine/log.h"
#include "platform/engine/service.h"

#include <memory>
#include <vector>

namespace hw {
class Engine;
}
namespace hw::render {
class Material;
}  // namespace hw::render
namespace hw::text {
class TextSystem;
}  // namespace hw::text

namespace hw::ui {

class BaseRaycaster;
class Canvas;
class EventSystem;

class UiService final : public EngineService {
public:
    // The engine's service, added when absent.
    static UiService& of(Engine& engine);
    // The current engine's service, or null when there is no engine or no service yet.
    static UiService* find();
    UiService();
    ~UiService() override;

    ServiceOrder order() const override { return ServiceOrder::Events; }
    void frameStep() override;
    void shutdown() override;

    // Enabled event systems, in the order they were enabled; the first is current.
    const std::vector<EventSystem*>& eventSystems() const { return eventSystems_; }
    EventSystem* currentEventSystem() const;
    // Moves `system` to the front (it must be registered).
    void makeCurrent(EventSystem& system);

    // Enabled raycasters, in the order they were enabled.
    const std::vector<BaseRaycaster*>& raycasters() const { return raycasters_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Images and raw images without a material of their own draw with "UI/Default", texts
    // with "UI/Text" (their colour glyphs with "UI/Default").
    const render::Material& defaultMaterial();
    const render::Material& textMaterial();
    // What texts are laid out with; null when no font can be loaded (texts are then skipped
    // and the reason is logged once per engine).
    text::TextSystem* text();

private:
    friend class EventSystem;
    friend class BaseRaycaster;
    friend class Canvas;
    void add(EventSystem& s);
    void remove(EventSystem& s);
    void add(BaseRaycaster& r);
    void remove(BaseRaycaster& r);
    void add(Canvas& c);
    void remove(Canvas& c);

    std::vector<EventSystem*> eventSystems_;
    std::vector<BaseRaycaster*> raycasters_;
    std::vector<Canvas*> canvases_;
    std::unique_ptr<render::Material> uiMaterial_;
    std::unique_ptr<render::Material> textMaterial_;
    LogOnce textFailure_;
};

}  // namespace hw::ui
