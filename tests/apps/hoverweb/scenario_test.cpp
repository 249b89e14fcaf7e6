// Scenario files: what they say, and what a bad one reports.
#include "apps/hoverweb/scenario.h"

#include "apps/hoverweb/all_modules.h"

#include <gtest/gtest.h>

namespace hw::app {
namespace {

// Loads scenario texts through one helper, then checks what a good text becomes and which message
// a bad one raises. Every call to parse fills a fresh registry with all modules before it reads,
// because targets and expectations name components and fields that are looked up there. The text
// passes for /tmp/s/scenario.json, the path that errors carry and whose folder a relative scene
// path starts from. The good cases take steps apart with std::get. The bad ones are rows of one
// table, run by a single parameterised test that expects an io::FileError.
Scenario parse(const std::string& text, const std::string& server = "") {
    io::Registry types;
    registerAllModules(types);
    return parseScenario(io::JsonReader::parse(text, "/tmp/s/scenario.json"), server, types);
}

// The steps stand out of time order in the text, with 2 s first and 0 s second, so the indices
// below hold only after sorting. The sorted times are 0, 1, 1, 1.5, 1.5, 1.6, 1.7, 1.8, 1.9, 2 and
// 3.
TEST(ScenarioTest, ReadsEveryActionAndSortsStepsByTime) {
    const Scenario s = parse(R"({
        "scene": "scene.json", "web": "sim", "screen": [540, 1170], "fps": 30,
        "set": [{"target": "Window", "component": "WindowController", "field": "initialUrl",
                 "value": "${SERVER}/start.html"}],
        "steps": [
            {"at": 2, "expect": {"log": "Device is supported AR.", "count": 1}},
            {"at": 0, "camera": {"position": [0, 1.5, 0], "lookAt": [0, 1.5, 1], "over": 1}},
            {"at": 1, "tap": [270, 585]},
            {"at": 1, "tap": {"component": "WindowController", "field": "closeButton"}},
            {"at": 1.5, "keys": "cat{Enter}"},
            {"at": 1.5, "key": {"code": "LeftControl", "down": true}},
            {"at": 1.6, "touch": {"phase": "moved", "position": [1, 2], "finger": 1}},
            {"at": 1.7, "mouse": {"position": [3, 4], "button": 1, "down": false}},
            {"at": 1.8, "scroll": -2},
            {"at": 1.9, "snapshot": "placed.png"},
            {"at": 3, "expect": {"component": "Slider", "index": 2, "field": "value",
                                 "equals": 0.5, "near": 0.01}}
        ]})",
                             "http://127.0.0.1:4000");
    // A relative scene path is joined to the scenario's own folder. Loading succeeds although
    // nothing here creates the scene file.
    EXPECT_EQ(s.scene, std::filesystem::path("/tmp/s/scene.json"));
    EXPECT_EQ(s.screen, Vec2i(540, 1170));
    ASSERT_EQ(s.set.size(), 1u);
    // The ${SERVER} mark is replaced by the server argument given to parse, and the rest of the
    // value, /start.html, stays behind it.
    EXPECT_EQ(s.set[0].value, "http://127.0.0.1:4000/start.html");
    // Asserted rather than expected, since the indexing below would read past the end of a shorter
    // list.
    ASSERT_EQ(s.steps.size(), 11u);
    EXPECT_TRUE(std::holds_alternative<CameraAction>(s.steps[0].action));
    // jsonPath keeps the step's place in the file, not its place after sorting. The camera step
    // runs first but is written second, hence steps[1]. A path taken after the sort would send the
    // reader to the wrong step.
    EXPECT_EQ(s.steps[0].jsonPath, "steps[1]");
    const auto& keys = std::get<KeysAction>(s.steps[3].action);
    // Plain text gives one key per character, and a name in braces gives one key without its
    // braces, so cat{Enter} makes four.
    EXPECT_EQ(keys.keys, (std::vector<std::string>{"c", "a", "t", "Enter"}));
    // The keys and key steps are both at 1.5 s, and they must stay in file order, keys at index 3
    // and key at index 4. An unstable sort could swap them.
    EXPECT_EQ(std::get<KeyAction>(s.steps[4].action).code, KeyCode::LeftControl);
    EXPECT_TRUE(std::holds_alternative<ExpectAction>(s.steps.back().action));
    // The run ends one frame after the last step: 3 s plus 1/30 s at 30 frames per second. No
    // "until" is set, and the camera move, which starts at 0 s and takes 1 s, is over long before.
    EXPECT_NEAR(s.duration(), 3 + 1.0 / 30, 1e-9);
}

// std::get throws std::bad_variant_access when a step was read as another kind of action, so a
// wrong kind fails the test without a check of its own.
TEST(ScenarioTest, ReadsTheGazeSteps) {
    const Scenario s = parse(R"({"scene": "s", "steps": [
        {"at": 0, "inputModule": "gaze"},
        {"at": 1, "camera": {"position": [0, 1.6, 0],
                             "lookAt": {"component": "WindowController", "field": "backUrlButton"}}},
        {"at": 2, "button": "down"},
        {"at": 3, "button": "up"},
        {"at": 4, "button": "press"},
        {"at": 5, "expect": {"object": "Ball", "position": [1, 2, 3], "near": 0.5}}
    ]})");
    ASSERT_EQ(s.steps.size(), 6u);
    // The module is kept as a flag: "gaze" gives true. The only other word accepted is "touch", as
    // the badInputModule row shows.
    EXPECT_TRUE(std::get<InputModuleAction>(s.steps[0].action).gaze);
    const auto& look = std::get<CameraAction>(s.steps[1].action);
    // Checked before the next line dereferences it, which would be wrong on a camera step without
    // a lookAt.
    ASSERT_TRUE(look.lookAt);
    // lookAt takes a point, as in the first test, or a component's field, as here, so the value
    // behind it is a variant too.
    EXPECT_EQ(std::get<FieldTarget>(*look.lookAt).field, "backUrlButton");
    EXPECT_EQ(std::get<ButtonAction>(s.steps[2].action).kind, ButtonAction::Kind::Down);
    EXPECT_EQ(std::get<ButtonAction>(s.steps[3].action).kind, ButtonAction::Kind::Up);
    EXPECT_EQ(std::get<ButtonAction>(s.steps[4].action).kind, ButtonAction::Kind::Press);
    // Two variants are nested here: the step's action holds an ExpectAction, and its check holds
    // the kind of expectation. Each needs its own std::get.
    const auto& where =
        std::get<ObjectExpectation>(std::get<ExpectAction>(s.steps[5].action).check);
    EXPECT_EQ(where.position, Vec3(1, 2, 3));
    EXPECT_EQ(where.near, 0.5);
}

// The place of a pixel check is either a screen position or a point on a named object. The two
// steps cover one form each, and both forms end up in the same member, where.
TEST(ScenarioTest, ReadsPixelChecks) {
    const Scenario s = parse(R"({"scene": "s", "steps": [
        {"at": 1, "expect": {"pixel": [10, 20], "color": [1, 0, 0]}},
        {"at": 2, "expect": {"pixel": {"object": "Gizmo/xPlane", "point": [0, 0.5, 0]},
                             "color": [0, 0.5, 1, 1], "near": 0.2}}
    ]})");
    ASSERT_EQ(s.steps.size(), 2u);
    const auto& first = std::get<PixelExpectation>(std::get<ExpectAction>(s.steps[0].action).check);
    EXPECT_EQ(std::get<Vec2>(first.where), Vec2(10, 20));
    // Without "near" in the text the tolerance is 0.05. The comparison is exact, so it relies on
    // the value being kept as a double: 0.05 rounded to a float is a slightly different number.
    EXPECT_EQ(first.near, 0.05);
    const auto& second =
        std::get<PixelExpectation>(std::get<ExpectAction>(s.steps[1].action).check);
    EXPECT_EQ(std::get<ObjectPoint>(second.where).path, "Gizmo/xPlane");
    EXPECT_EQ(std::get<ObjectPoint>(second.where).point, Vec3(0, 0.5, 0));
    // Four channels are given here and three in the first step; both forms load.
    EXPECT_EQ(second.color, Color(0, 0.5f, 1, 1));
    EXPECT_EQ(second.near, 0.2);
}

// Debug lines are off unless the scenario turns them on, which the shortest valid text, a scene
// alone, shows first. The second text has to turn them on, because a check on debug lines is
// refused while they are off (see the debugLinesOff row).
TEST(ScenarioTest, ReadsTheDebugLineSwitchAndChecks) {
    EXPECT_FALSE(parse(R"({"scene": "s"})").debugLines);
    const Scenario s = parse(R"({"scene": "s", "debugLines": true, "steps": [
        {"at": 1, "expect": {"debugLines": "any", "count": 0}},
        {"at": 2, "expect": {"debugLines": [1, 0.3, 0.25, 1], "atLeast": 32}}
    ]})");
    EXPECT_TRUE(s.debugLines);
    // The deduced return type drops the reference, so each call returns a copy. The copy lives
    // until the end of the full expression, which is long enough for the dereference of its colour
    // below.
    const auto check = [&](int i) {
        return std::get<DebugLineExpectation>(std::get<ExpectAction>(s.steps[i].action).check);
    };
    // "any" leaves the colour empty, which means no filter, whereas the second step's array fills
    // it.
    EXPECT_FALSE(check(0).color);
    // A count of 0 is a real demand that there be no lines. Leaving out both "count" and "atLeast"
    // is an error instead, as the debugLinesWithoutCount row shows.
    EXPECT_EQ(check(0).count, 0);
    ASSERT_TRUE(check(1).color);
    EXPECT_EQ(*check(1).color, Color(1, 0.3f, 0.25f, 1));
    EXPECT_EQ(check(1).atLeast, 32);
    // "atLeast" alone sets a lower bound of 32 and must not fill in an exact count as well.
    EXPECT_FALSE(check(1).count);
}

TEST(ScenarioTest, KeyStringsSplitTextAndNamedKeys) {
    EXPECT_EQ(parseKeys("a{Backspace}b"), (std::vector<std::string>{"a", "Backspace", "b"}));
    // A doubled brace stands for one literal brace: "{{" gives "{", then comes x, then "}}" gives
    // "}". Without this rule a brace could not be typed, since a single one opens a key name.
    EXPECT_EQ(parseKeys("{{x}}"), (std::vector<std::string>{"{", "x", "}"}));
    // The split goes by character, not by byte. In UTF-8 é takes two bytes and € three, so five
    // bytes must give two keys.
    EXPECT_EQ(parseKeys("é€"), (std::vector<std::string>{"é", "€"}));
    // An unknown name and a brace left open both throw std::invalid_argument, which knows nothing
    // of files. When the string comes from a scenario the error arrives as an io::FileError with
    // the step's path, as in the badKeys row.
    EXPECT_THROW(parseKeys("{Bogus}"), std::invalid_argument);
    EXPECT_THROW(parseKeys("{Enter"), std::invalid_argument);
}

// One row of the table below. The pointers refer to string literals, which live as long as the
// program, so rows can be copied freely.
struct BadCase {
    // Becomes the last part of the generated test's name, so it must be unique in the table and
    // hold only letters, digits and underscores.
    const char* name;
    const char* text;
    const char* message;  // the whole "file: path: reason" text must contain this
};

// Adds nothing of its own; TEST_P needs a fixture class that carries the parameter type.
class BadScenarioTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadScenarioTest, NamesFilePathAndReason) {
    const auto& c = GetParam();
    try {
        parse(c.text);
        // Reached only when the text loads without an error. FAIL records the failure and returns
        // from the test, so the handler below does not see it.
        FAIL() << "no error for " << c.name;
    } catch (const io::FileError& e) {
        // The expected text may be any part of the message, so a row can leave out the path, as "a
        // step has one action" does. The full message is printed on a mismatch.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        EXPECT_EQ(e.file(), "/tmp/s/scenario.json");
    }
}

// Bounds differ in whether they include zero. A step may be at 0 s, but "within" and "until" must
// be above 0. Sums are checked too: waitPastUntil starts at 1 s and may wait 1.5 s, which reaches
// 2.5 s and passes the "until" of 2 s. Some numbers are valid JSON but too large for their type:
// 1e999 does not fit a double, while 1e300 does and fails only where a float is needed. The
// closing lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Files, BadScenarioTest,
    ::testing::Values(
        BadCase{"notJson", "{\"scene\": ", "invalid JSON at line 1"},
        BadCase{"noScene", "{}", "missing required member \"scene\""},
        BadCase{"unknownKey", R"({"scene": "s", "frames": 3})", "unknown member \"frames\""},
        BadCase{"badWeb", R"({"scene": "s", "web": "gecko"})",
                "web: expected \"sim\" or \"chromium\""},
        BadCase{"badScreen", R"({"scene": "s", "screen": [0, -5]})",
                "screen[0]: expected a screen width in whole pixels from 1 to 8192, got 0"},
        BadCase{"badScreenHeight", R"({"scene": "s", "screen": [540, 1170.5]})",
                "screen[1]: expected a screen height in whole pixels from 1 to 8192, got 1170.5"},
        // Targets and expectations name registered components and fields, checked on load.
        BadCase{
            "unknownTapComponent",
            R"({"scene": "s", "steps": [{"at": 1, "tap": {"component": "WindowControler", "field": "urlField"}}]})",
            "steps[0].tap.component: unknown component type \"WindowControler\" (did you mean "
            "WindowController?)"},
        BadCase{
            "unknownTapField",
            R"({"scene": "s", "steps": [{"at": 1, "tap": {"component": "WindowController", "field": "urlFeld"}}]})",
            "steps[0].tap.field: unknown field \"urlFeld\" of WindowController"},
        BadCase{
            "unknownDragField",
            R"({"scene": "s", "steps": [{"at": 1, "drag": {"from": {"component": "GameManager", "field": "keys"}, "by": [1, 0]}}]})",
            "steps[0].drag.from.field: unknown field \"keys\" of GameManager"},
        BadCase{
            "unknownCountType",
            R"({"scene": "s", "steps": [{"at": 1, "expect": {"count": "Windows", "equals": 1}}]})",
            "steps[0].expect.count: unknown component type \"Windows\""},
        BadCase{"badFps", R"({"scene": "s", "fps": 0})", "fps: expected frames per second"},
        BadCase{"stepWithoutAt", R"({"scene": "s", "steps": [{"tap": [1, 2]}]})",
                "steps[0]: missing required member \"at\""},
        BadCase{"unknownAction", R"({"scene": "s", "steps": [{"at": 0, "jump": 1}]})",
                "steps[0].jump: unknown action \"jump\" (expected camera, tap, drag, touch, mouse, "
                "scroll, keys, key, button, inputModule, snapshot, program or expect)"},
        // A kept profile stays inside the results folder.
        BadCase{"profileOutside", R"({"scene": "s", "profile": "../elsewhere"})",
                "profile: expected a folder inside the results folder"},
        BadCase{"profileAbsolute", R"({"scene": "s", "profile": "/home/a/profile"})",
                "profile: expected a folder inside the results folder"},
        BadCase{"thenNotAScenario", R"({"scene": "s", "then": ["next.txt"]})",
                "then[0]: expected a scenario file ending in .json"},
        BadCase{"twoActions", R"({"scene": "s", "steps": [{"at": 0, "tap": [1, 2], "scroll": 1}]})",
                "a step has one action"},
        BadCase{
            "badTouchPhase",
            R"({"scene": "s", "steps": [{"at": 0, "touch": {"phase": "down", "position": [1, 2]}}]})",
            "steps[0].touch.phase: expected \"began\""},
        BadCase{"badKeyName", R"({"scene": "s", "steps": [{"at": 0, "key": {"code": "Hyper"}}]})",
                "steps[0].key.code: expected a key name"},
        BadCase{"badKeys", R"({"scene": "s", "steps": [{"at": 0, "keys": "{Bogus}"}]})",
                "steps[0].keys: unknown key {Bogus}"},
        BadCase{"snapshotWithFolder",
                R"({"scene": "s", "steps": [{"at": 0, "snapshot": "../x.png"}]})",
                "steps[0].snapshot: expected a plain file name ending in .png"},
        // A NUL cut the name short: "a\u0000b.png" was written as "a".
        BadCase{"snapshotWithNul",
                R"({"scene": "s", "steps": [{"at": 0, "snapshot": "a\u0000b.png"}]})",
                "steps[0].snapshot: expected a plain file name ending in .png"},
        BadCase{"snapshotHidden", R"({"scene": "s", "steps": [{"at": 0, "snapshot": ".png"}]})",
                "steps[0].snapshot: expected a plain file name"},
        // Beyond the int range the pixel's conversion was undefined.
        BadCase{
            "pixelBeyondInt",
            R"({"scene": "s", "steps": [{"at": 0, "expect": {"pixel": [3e38, 10], "color": [1, 1, 1]}}]})",
            "steps[0].expect.pixel[0]: expected a pixel coordinate within the range of whole "
            "pixels"},
        BadCase{
            "pixelColourAboveOne",
            R"({"scene": "s", "steps": [{"at": 0, "expect": {"pixel": [3, 10], "color": [1, 1.5, 1]}}]})",
            "steps[0].expect.color[1]: expected a colour with channels from 0 to 1, got 1.5"},
        BadCase{
            "pixelColourBelowZero",
            R"({"scene": "s", "steps": [{"at": 0, "expect": {"pixel": [3, 10], "color": {"r": -0.5}}}]})",
            "steps[0].expect.color: expected a colour with channels from 0 to 1"},
        // 2^64 - 1 read as -1, so a touch with that finger was accepted.
        BadCase{
            "fingerBeyond64Bits",
            R"({"scene": "s", "steps": [{"at": 0, "touch": {"phase": "began", "position": [1, 2], "finger": 18446744073709551615}}]})",
            "steps[0].touch.finger: the whole number 18446744073709551615 is out of range"},
        BadCase{"duplicateMember", R"({"scene": "s", "fps": 30, "scene": "t"})",
                "scene: duplicate member \"scene\""},
        BadCase{"logWithoutCount",
                R"({"scene": "s", "steps": [{"at": 0, "expect": {"log": "x"}}]})",
                "steps[0].expect: a log expectation needs"},
        BadCase{"negativeTime", R"({"scene": "s", "steps": [{"at": -1, "scroll": 1}]})",
                "steps[0].at: expected seconds from 0 to 86400, got -1"},
        // Times beyond a day would overflow the frame count.
        BadCase{"hugeTime", R"({"scene": "s", "steps": [{"at": 1e9, "scroll": 1}]})",
                "steps[0].at: expected seconds from 0 to 86400, got 1000000000.0"},
        BadCase{"stepAfterUntil",
                R"({"scene": "s", "until": 2, "steps": [{"at": 3, "scroll": 1}]})",
                "steps[0].at: the step is after \"until\" (2 s), so it would never run"},
        BadCase{"waitOnAnAction",
                R"({"scene": "s", "steps": [{"at": 0, "within": 1, "scroll": 1}]})",
                "steps[0].within: \"within\" belongs to an expect step: only a check can wait"},
        BadCase{"waitOnASnapshot",
                R"({"scene": "s", "steps": [{"at": 0, "within": 1, "snapshot": "a.png"}]})",
                "steps[0].within: \"within\" belongs to an expect step"},
        BadCase{
            "outsideOnAKey",
            R"({"scene": "s", "steps": [{"at": 0, "outside": true, "key": {"code": "W"}}]})",
            "steps[0].outside: \"outside\" belongs to a pointer step (tap, drag, touch or mouse)"},
        BadCase{
            "waitOfNothing",
            R"({"scene": "s", "steps": [{"at": 0, "within": 0, "expect": {"count": "Camera", "equals": 1}}]})",
            "steps[0].within: expected seconds above 0 to 86400, got 0"},
        BadCase{
            "waitPastUntil",
            R"({"scene": "s", "until": 2, "steps": [{"at": 1, "within": 1.5, "expect": {"count": "Camera", "equals": 1}}]})",
            "steps[0].within: the check may wait until 2.5 s, after \"until\" (2 s)"},
        BadCase{"hugeUntil", R"({"scene": "s", "until": 1e300})",
                "until: expected seconds above 0 to 86400"},
        BadCase{
            "hugeOver",
            R"({"scene": "s", "steps": [{"at": 0, "drag": {"from": [1, 2], "by": [1, 1], "over": 1e40}}]})",
            "steps[0].drag.over: expected seconds from 0 to 86400"},
        BadCase{"numberBeyondDouble", R"({"scene": "s", "fps": 1e999})",
                "fps: the number 1e999 is too large"},
        BadCase{"numberBeyondFloat", R"({"scene": "s", "steps": [{"at": 0, "scroll": 1e300}]})",
                "steps[0].scroll: expected a number that fits a float"},
        BadCase{"serveMissing", R"({"scene": "s", "serve": "no/such/folder"})",
                "serve: not a folder"},
        BadCase{"hugeCamera",
                R"({"scene": "s", "steps": [{"at": 0, "camera": {"position": [0, 1e39, 0]}}]})",
                "steps[0].camera.position[1]: expected a number that fits a float"},
        BadCase{
            "hugeLookAt",
            R"({"scene": "s", "steps": [{"at": 0, "camera": {"position": [0, 0, 0], "lookAt": [-1e39, 0, 0]}}]})",
            "steps[0].camera.lookAt[0]: expected a number that fits a float"},
        BadCase{"badButton", R"({"scene": "s", "steps": [{"at": 0, "button": "click"}]})",
                "steps[0].button: expected \"down\", \"up\" or \"press\""},
        BadCase{"badInputModule", R"({"scene": "s", "steps": [{"at": 0, "inputModule": "mouse"}]})",
                "steps[0].inputModule: expected \"gaze\" or \"touch\""},
        BadCase{"pixelWithoutColor",
                R"({"scene": "s", "steps": [{"at": 0, "expect": {"pixel": [1, 2]}}]})",
                "steps[0].expect: missing required member \"color\""},
        BadCase{
            "pixelNegativeTolerance",
            R"({"scene": "s", "steps": [{"at": 0, "expect": {"pixel": [1, 2], "color": [1, 1, 1], "near": -1}}]})",
            "steps[0].expect.near: expected a tolerance of 0 or more"},
        BadCase{"objectWithoutCheck",
                R"({"scene": "s", "steps": [{"at": 0, "expect": {"object": "Ball"}}]})",
                "an object expectation needs \"active\", \"position\", \"rotation\" or "
                "\"scale\""},
        BadCase{"debugLinesNotBool", R"({"scene": "s", "debugLines": "on"})",
                "debugLines: expected"},
        BadCase{
            "debugLinesOff",
            R"({"scene": "s", "steps": [{"at": 0, "expect": {"debugLines": "any", "count": 1}}]})",
            "steps[0].expect: debug lines are off in this scenario: set \"debugLines\": true"},
        BadCase{
            "debugLinesBadFilter",
            R"({"scene": "s", "debugLines": true, "steps": [{"at": 0, "expect": {"debugLines": "red", "count": 1}}]})",
            "steps[0].expect.debugLines: expected \"any\" or a colour [r, g, b, a]"},
        BadCase{
            "debugLinesWithoutCount",
            R"({"scene": "s", "debugLines": true, "steps": [{"at": 0, "expect": {"debugLines": "any"}}]})",
            "a debug-line expectation needs \"count\" or \"atLeast\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hw::app
