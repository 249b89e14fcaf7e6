#pragma once
// A scene for pointer-event tests: an engine with a 1000 x 1000 screen, a main camera at the
// origin looking along +z, an event system with the touch input module, and a world-space
// canvas 2 m in front of the camera at one centimetre per canvas unit. The screen centre
// (500, 500) looks at the canvas centre; with a 60 degree field of view one canvas unit
// near the centre is about 4.33 pixels.

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/io/engine_with.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_module.h"
#include "platform/ui/touch_input_module.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hw::ui::test {

// Records every event it receives as "<object>.<kind>" into a shared trace.
class Recorder : public Behaviour, public KindFilter, public AnyEventHandler {
public:
    std::vector<std::string>* trace = nullptr;
    std::function<void(EventKind)> onEvent;

    // Update-selected arrives every frame; the traces leave it out, and so does the dispatch
    // (it goes on to the parents as if the recorder had no handler for it).
    bool handlesKind(EventKind kind) const override { return kind != EventKind::UpdateSelected; }

private:
    void handleEvent(EventKind kind, BaseEventData&) override {
        if (trace) trace->push_back(gameObject().name() + "." + std::string(toString(kind)));
        if (onEvent) onEvent(kind);
    }
};

class UiTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr Vec2 kCentre{500, 500};

    UiTest() {
        engine.log().setConsole(false);
        engine.screen().setSize(1000, 1000);
        auto& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        auto& es = engine.createObject("EventSystem");
        eventSystem = &es.addComponent<EventSystem>();
        module = &es.addComponent<TouchInputModule>();
        canvasObject = &engine.createObject("Canvas");
        canvasObject->transform().setPosition({0, 0, 2});
        canvasObject->transform().setLocalScale(Vec3(0.01f));
        canvas = &canvasObject->addComponent<Canvas>();
        rectTransformOf(*canvasObject)->sizeDelta = {200, 200};
        canvasObject->addComponent<GraphicRaycaster>();
    }

    // An image of `size` canvas units centred at `pos` (canvas units) under `parent`.
    SceneObject& image(const std::string& name, SceneObject& parent, Vec2 pos = {0, 0},
                       Vec2 size = {40, 40}) {
        auto& o = engine.createObject(name, &parent.transform());
        o.transform().setLocalPosition({pos.x, pos.y, 0});
        o.addComponent<Image>();
        rectTransformOf(o)->sizeDelta = size;
        return o;
    }
    Recorder& recorder(SceneObject& o) {
        auto& r = o.addComponent<Recorder>();
        r.trace = &trace;
        return r;
    }
    // Screen point of a canvas point (canvas units).
    Vec2 screenOf(Vec2 canvasPoint) const {
        const Vec3 world = canvasObject->transform().transformPoint({canvasPoint, 0});
        const Vec3 s = camera->worldToScreenPoint(world);
        return {s.x, s.y};
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(kDt);
    }
    void moveMouse(Vec2 p) {
        engine.input().queueMousePosition(p);
        step();
    }
    void press(Vec2 p) {
        engine.input().queueMousePosition(p);
        engine.input().queueMouseButton(0, true);
        step();
    }
    void release(Vec2 p) {
        engine.input().queueMousePosition(p);
        engine.input().queueMouseButton(0, false);
        step();
    }
    void tap(Vec2 p) {
        engine.input().queueTouch(0, TouchPhase::Began, p);
        step();
        engine.input().queueTouch(0, TouchPhase::Ended, p);
        step();
    }
    // Trace entries of one kind, or all of them.
    std::vector<std::string> take() { return std::exchange(trace, {}); }

    io::EngineWith<ui::registerModule> engine;
    Camera* camera = nullptr;
    EventSystem* eventSystem = nullptr;
    TouchInputModule* module = nullptr;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

}  // namespace hw::ui::test
