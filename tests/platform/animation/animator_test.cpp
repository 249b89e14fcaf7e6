/*
 * Checks state changes and keyframe playback by loading small scenes, setting parameters and
 * stepping the engine by fixed amounts of time. The fixture owns an engine that also knows a
 * test-only component; load() puts a controller on the root object, and the tests read back what
 * its tracks write into the child objects. A parameter moves the state machine at the next step,
 * so the tests set it first and look at state and values afterwards. A separate table hands
 * malformed controllers straight to the parser and compares the JSON path and message of the
 * error.
 */
#include "platform/animation/animator.h"
#include "platform/animation/register_module.h"
#include "platform/engine/engine.h"
#include "platform/io/asset_store.h"
#include "platform/io/engine_with.h"
#include "platform/io/reflection.h"
#include "platform/io/scene_file.h"

#include <gtest/gtest.h>

namespace hw::animation {
namespace {

// Stands in for a UI component with an alpha (a CanvasGroup, say).
class Fader : public Component {
public:
    float alpha = 1;
    Color tint = Color::white();
    bool shown = true;
};

// Gives the scene loader the type name used in load() and the field names that tracks refer to.
// The fade controller also has a track for a field not listed here, which must be skipped with a
// warning.
void registerAnimatorTest(io::Registry& registry) {
    io::registerComponent<Fader>(registry, "Fader")
        .field("alpha", &Fader::alpha)
        .field("tint", &Fader::tint)
        .field("shown", &Fader::shown);
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        engine.log().setConsole(false);
        // Set before load(), because controllers are named there without a folder, as in "fade".
        io::AssetStore::of(engine).setRoot(HW_ANIMATION_TEST_DATA);
    }
    // An animator with `controller` on "Root", and the animated objects below it.
    Animator& load(const std::string& controller) {
        // The name is spliced into the JSON unescaped, so it must hold no quotes or backslashes.
        // Hinge gets no Fader because the door test animates its transform.
        io::loadScene(engine, io::JsonReader::parse(R"({"objects": [{"name": "Root",
            "components": [{"type": "Animator", "controller": ")" +
                                                        controller + R"("}],
            "children": [{"name": "Prompt", "components": [{"type": "Fader"}]}, {"name": "Hinge"}]}]})",
                                                    "scene.json"));
        return *engine.find("Root")->getComponent<Animator>();
    }
    void run(float seconds, float dt = 0.1f) {
        // Rounds to the nearest frame count, since a float quotient can land just under a whole
        // number and truncation would then drop a frame: run(0.6f) must make 6 steps, not 5.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i) engine.step(dt);
    }
    Fader& fader() { return *engine.find("Root/Prompt")->getComponent<Fader>(); }

    io::EngineWith<animation::registerModule, registerAnimatorTest> engine;
};

TEST_F(AnimatorTest, TriggerFadesAPromptOverTime) {
    Animator& a = load("fade");
    engine.step(0.1f);
    EXPECT_EQ(a.currentState(), "Visible");
    EXPECT_FLOAT_EQ(fader().alpha, 1);

    a.setTrigger("FadeOff");
    engine.step(0.1f);  // enters at time 0
    EXPECT_EQ(a.currentState(), "FadingOut");
    EXPECT_FLOAT_EQ(fader().alpha, 1);
    // Two steps after entry the state is at 0.2 s, and 0.6 fits a straight fall from 1 to 0 in 0.5
    // s: 1 - 0.2 / 0.5.
    run(0.2f);
    EXPECT_NEAR(fader().alpha, 0.6f, 1e-5);
    EXPECT_NEAR(fader().tint.g, 0.6f, 1e-5);
    EXPECT_TRUE(fader().shown);  // bools step, they do not blend
    run(0.4f);
    EXPECT_FLOAT_EQ(fader().alpha, 0);  // held after the last key
    EXPECT_EQ(fader().tint, Color(0, 0, 0, 0));
    EXPECT_FALSE(fader().shown);
    EXPECT_EQ(a.currentState(), "FadingOut");  // the trigger was used up, no re-entry

    a.setTrigger("FadeOn");
    run(0.6f);
    EXPECT_EQ(a.currentState(), "FadingIn");
    EXPECT_FLOAT_EQ(fader().alpha, 1);
    // The track naming a field Fader does not have was skipped with one warning.
    EXPECT_EQ(engine.log().countContaining("track Prompt/Fader.missing skipped"), 1u);
}

TEST_F(AnimatorTest, BoolOpensTheDoorAndBlendsItShut) {
    Animator& a = load("door");
    Transform& hinge = engine.find("Root/Hinge")->transform();
    engine.step(0.1f);
    EXPECT_EQ(a.currentState(), "Closed");
    EXPECT_FALSE(a.getBool("DoorOpen"));

    a.setBool("DoorOpen", true);
    EXPECT_TRUE(a.getBool("DoorOpen"));
    // The first of the 6 steps enters Open at time 0 and the other 5 bring it to 0.5 s, where the
    // hinge is halfway to 90 degrees.
    run(0.6f);
    EXPECT_EQ(a.currentState(), "Open");
    EXPECT_TRUE(math::approxEqual(hinge.localRotation(), math::euler(0, 45, 0)));
    run(1.0f);
    EXPECT_TRUE(math::approxEqual(hinge.localRotation(), math::euler(0, 90, 0)));
    EXPECT_EQ(a.currentState(), "Open");  // a bool keeps no state machine moving on its own

    a.setBool("DoorOpen", false);
    engine.step(0.1f);
    EXPECT_TRUE(a.isInTransition());
    run(0.2f);  // 0.2 s of a 0.5 s blend from 90 degrees to the closed pose
    // 0.2 / 0.5 is 0.4 of the way, so 0.6 of the 90 degrees remains, which is 54.
    EXPECT_TRUE(math::approxEqual(hinge.localRotation(), math::euler(0, 54, 0)));
    run(0.4f);
    EXPECT_FALSE(a.isInTransition());
    EXPECT_TRUE(math::approxEqual(hinge.localRotation(), math::identity()));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    Animator& a = load("door");
    engine.step(0.1f);
    a.setTrigger("Nope");
    a.setTrigger("DoorOpen");  // a bool, not a trigger
    EXPECT_FALSE(a.getBool("Nope"));
    run(0.3f);
    EXPECT_EQ(a.currentState(), "Closed");
    // One warning comes from setTrigger and one from getBool, so a repeated name warns again.
    EXPECT_EQ(engine.log().count("Parameter 'Nope' does not exist."), 2u);
    EXPECT_EQ(engine.log().count("Parameter 'DoorOpen' is a bool, not a trigger."), 1u);
}

// `path` must equal the error's JSON path, while `message` need only occur somewhere in its text.
// `name` becomes part of the test's name, so googletest needs it unique and made of letters,
// digits or underscores.
struct BadController {
    const char* name;
    const char* json;
    const char* path;
    const char* message;
};

class BadControllerFile : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllerFile, NamesThePath) {
    try {
        AnimatorController::load(io::JsonReader::parse(GetParam().json, "bad.controller.json"));
        FAIL() << "loaded";
    } catch (const io::FileError& e) {
        EXPECT_EQ(e.jsonPath(), GetParam().path) << e.what();
        EXPECT_NE(e.message().find(GetParam().message), std::string::npos) << e.what();
    }
}

// In KeysOutOfOrder the times run 1, 0.5, so the second key is blamed, at index 1. In MixedKeys
// the first key is a number and the second an array, and again the later one is named.
INSTANTIATE_TEST_SUITE_P(
    Table, BadControllerFile,
    ::testing::Values(
        BadController{"UnknownParameter", R"({"states": [{"name": "A"}],
            "transitions": [{"from": "*", "to": "A", "trigger": "FadeOn"}]})",
                      "transitions[0].trigger", "no parameter \"FadeOn\""},
        BadController{"UnknownState", R"({"states": [{"name": "A"}], "defaultState": "B"})",
                      "defaultState", "no state \"B\""},
        BadController{"KeysOutOfOrder",
                      R"({"states": [{"name": "A", "tracks": [{"component": "Fader",
            "field": "alpha", "keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]}]}]})",
                      "states[0].tracks[0].keys[1].time", "later than the previous key's"},
        BadController{"MixedKeys", R"({"states": [{"name": "A", "tracks": [{"component": "Fader",
            "field": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": [1, 1]}]}]}]})",
                      "states[0].tracks[0].keys[1].value", "the same kind"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace hw::animation
