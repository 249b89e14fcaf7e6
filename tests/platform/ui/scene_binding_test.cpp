// UI components and event-trigger calls read from a scene file.
#include "platform/engine/camera.h"
#include "platform/io/engine_with.h"
#include "platform/io/reflection.h"
#include "platform/io/scene_file.h"
#include "platform/ui/activation_trigger.h"
#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/input_field.h"
#include "platform/ui/register_module.h"
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

namespace hw::ui {
namespace {

// Builds engines from small JSON scenes and checks that the fields, named calls and errors in them
// come out as written. Lamp is the component the scenes call into: its methods are registered
// under string names, event and activation triggers look them up by object, component and method
// name, and its public fields keep what arrived. Each test loads a scene, drives it with touches
// or activation changes, and steps the engine before reading the Lamp or the log.
class Lamp : public Behaviour {
public:
    // A count, not a flag: two calls leave 2, where a flipped bool would be back at its start and
    // hide them.
    int toggles = 0;
    // Starts false, so reading true shows that SetOn ran and that its boolArgument reached it.
    bool on = false;
    std::string lastUrl;
    void Toggle() { ++toggles; }
    void SetOn(bool value) { on = value; }
    void OpenUrl(const std::string& url) { lastUrl = url; }
};

// The Button has no transform of its own and so sits at the canvas centre, with the Slider and Url
// 80 units to either side. The Slider's value of 9 lies outside its range of 1 to 5, and the last
// PointerClick call names an operation that is not registered.
constexpr const char* kScene = R"({
  "name": "UiScene",
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "TouchInputModule"}]},
    {"name": "Lamp", "components": [{"type": "UiTestLamp"}]},
    {"name": "Canvas", "transform": {"position": [0, 0, 2], "scale": [0.01, 0.01, 0.01]},
     "components": [{"type": "Canvas", "sortingOrder": 2}, {"type": "GraphicRaycaster"},
                    {"type": "RectTransform", "sizeDelta": [200, 200]}],
     "children": [
       {"name": "Button",
        "components": [
          {"type": "Image", "color": [0.5, 0.5, 0.5, 1]},
          {"type": "ButtonClick"},
          {"type": "Button"},
          {"type": "EventTrigger", "triggers": [
            {"eventID": "PointerClick", "calls": [
              {"target": "Lamp", "component": "UiTestLamp", "method": "Toggle"},
              {"target": "Lamp", "component": "UiTestLamp", "method": "SetOn", "boolArgument": true},
              {"target": "Lamp", "component": "UiTestLamp", "method": "OpenUrl",
               "stringArgument": "https://example.org/"},
              {"target": "Lamp", "component": "UiTestLamp", "method": "Missing"}]},
            {"eventID": "PointerEnter", "calls": []}]}]},
       {"name": "Slider", "transform": {"position": [0, 80, 0]},
        "components": [{"type": "RectTransform", "sizeDelta": [100, 20]},
                       {"type": "Slider", "minValue": 1, "maxValue": 5, "wholeNumbers": true,
                        "value": 9}]},
       {"name": "Url", "transform": {"position": [0, -80, 0]},
        "components": [{"type": "InputField", "text": "https://example.org/", "characterLimit": 200}]}
     ]}
  ]
})";

// Passed to EngineWith as a template argument beside the UI module. The strings must match the
// "type", "component" and "method" values in the scenes exactly; "Missing" has to stay
// unregistered for the first test to hold.
void registerSceneBindingTest(io::Registry& registry) {
    io::registerComponent<Lamp>(registry, "UiTestLamp");
    registerOperation<Lamp>(registry, "UiTestLamp", "Toggle", &Lamp::Toggle);
    registerOperation<Lamp>(registry, "UiTestLamp", "SetOn", &Lamp::SetOn);
    registerOperation<Lamp>(registry, "UiTestLamp", "OpenUrl", &Lamp::OpenUrl);
}

TEST(UiSceneBinding, SceneFieldsAndTriggerCallsWork) {
    io::EngineWith<ui::registerModule, registerSceneBindingTest> engine;
    engine.log().setConsole(false);
    // Makes (500, 500) the middle of the screen, where the Button is; with another size the
    // touches below would land elsewhere.
    engine.screen().setSize(1000, 1000);
    io::loadScene(engine, io::JsonReader::parse(kScene, "ui_scene.json"));

    auto* slider = engine.find("Canvas/Slider")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 5);  // clamped to the range read before it
    EXPECT_EQ(engine.find("Canvas/Url")->getComponent<InputField>()->text(),
              "https://example.org/");
    auto* button = engine.find("Canvas/Button")->getComponent<Button>();
    // The scene gives the Button no image by name, only an Image on the same object.
    EXPECT_NE(button->image(), nullptr);
    int clicks = 0;
    // Counts clicks through the Button's own event, apart from the EventTrigger's calls, so the
    // test shows that both hear the same tap.
    const Connection connection = button->onClick.subscribe([&] { ++clicks; });

    // Each phase gets its own step, so a press and its release fall in different frames. The
    // second tap meets the missing operation again, which is what gives the count of one log entry
    // below its meaning.
    for (int i = 0; i < 2; ++i) {
        engine.input().queueTouch(0, TouchPhase::Began, {500, 500});
        engine.step(0.02f);
        engine.input().queueTouch(0, TouchPhase::Ended, {500, 500});
        engine.step(0.02f);
    }
    const Lamp& l = *engine.find("Lamp")->getComponent<Lamp>();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(l.toggles, 2);
    EXPECT_TRUE(l.on);
    EXPECT_EQ(l.lastUrl, "https://example.org/");
    // The unknown operation is reported once, naming the trigger and what is missing.
    EXPECT_EQ(engine.log().countContaining(
                  "EventTrigger on 'Canvas/Button', PointerClick entry 0, call 3: component "
                  "'UiTestLamp' has no operation 'Missing'"),
              1u);
}

TEST(UiSceneBinding, UnknownEventKindNamesTheFileAndPath) {
    io::EngineWith<ui::registerModule, registerSceneBindingTest> engine;
    engine.log().setConsole(false);
    const char* scene = R"({"objects": [{"name": "A", "components": [
        {"type": "EventTrigger", "triggers": [{"eventID": "PointerHover"}]}]}]})";
    // A try block instead of a throw assertion, because the message itself is examined. FAIL
    // returns from the test if loading succeeds.
    try {
        io::loadScene(engine, io::JsonReader::parse(scene, "bad.json"));
        FAIL() << "loading should fail";
    } catch (const io::FileError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
        EXPECT_NE(what.find("eventID"), std::string::npos) << what;
        EXPECT_NE(what.find("PointerHover"), std::string::npos) << what;
    }
}

TEST(UiSceneBinding, ActivationTriggerCallsOnceWhenItsTargetSwitchesOffAndOn) {
    io::EngineWith<ui::registerModule, registerSceneBindingTest> engine;
    engine.log().setConsole(false);
    // The trigger watches Inner, but the test only ever switches its parent, Panel. The second
    // onDeactivated call names a component the Lamp lacks.
    const char* scene = R"({"objects": [
        {"name": "Lamp", "components": [{"type": "UiTestLamp"}]},
        {"name": "Panel", "children": [{"name": "Inner"}]},
        {"name": "Watcher", "components": [{"type": "ActivationTrigger", "target": "Panel/Inner",
          "onDeactivated": [{"target": "Lamp", "component": "UiTestLamp", "method": "Toggle"},
                            {"target": "Lamp", "component": "Nothing", "method": "Toggle"}],
          "onActivated": [{"target": "Lamp", "component": "UiTestLamp", "method": "SetOn",
                           "boolArgument": true}]}]}]})";
    io::loadScene(engine, io::JsonReader::parse(scene, "activation.json"));
    const Lamp& lamp = *engine.find("Lamp")->getComponent<Lamp>();
    SceneObject& panel = *engine.find("Panel");
    engine.step(0.02f);
    EXPECT_EQ(lamp.toggles, 0);  // active from the start: no change, no call

    // The parent switching off deactivates the target too; the call runs once.
    panel.setActive(false);
    // Three frames with the target inactive still give one call: it is the change that counts, not
    // the state.
    for (int i = 0; i < 3; ++i) engine.step(0.02f);
    EXPECT_EQ(lamp.toggles, 1);
    EXPECT_FALSE(lamp.on);
    panel.setActive(true);
    engine.step(0.02f);
    EXPECT_TRUE(lamp.on);
    // A second switch-off calls again, taking toggles from 1 to 2, so the trigger is not spent
    // after its first use.
    panel.setActive(false);
    engine.step(0.02f);
    EXPECT_EQ(lamp.toggles, 2);
    // Calls are numbered from zero, so call 1 is the second entry. It came up in both
    // deactivations but is logged once.
    EXPECT_EQ(engine.log().countContaining("ActivationTrigger on 'Watcher', onDeactivated, call 1: "
                                           "'Lamp' has no component 'Nothing'"),
              1u);
}

}  // namespace

}  // namespace hw::ui
