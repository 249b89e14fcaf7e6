#pragma once
// A scenario: a scene, the simulated world around it, and a timeline of inputs and checks.
//
// Loaded from JSON (see docs/SCENARIOS.md). Every error names the file, the JSON path and
// what was expected. `${SERVER}` in any string is replaced by the base URL of the folder
// served for the scenario, which the caller passes in once the server runs.

#include "apps/hoverweb/site_server.h"
#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/io/json_reader.h"
#include "platform/io/type_registry.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hw::app {

// A UI control or object drawn on the screen, found through a component's field.
struct FieldTarget {
    std::string component;  // type name, found in scene order
    int index = 0;
    std::string field;  // scene name of a reference field
    // A descendant of the referenced object, by path ("Clear"), instead of the object itself.
    std::string child;
    // On a web view: the page point, 0..1 from the top-left corner (default: the centre).
    std::optional<Vec2> point;
};

struct CameraAction {
    Vec3 position{0};
    // A world point, or where a control or object referenced by a field is drawn.
    std::optional<std::variant<Vec3, FieldTarget>> lookAt;
    std::optional<Vec3> euler;
    float over = 0;  // seconds to move there from the previous pose
};
struct TapAction {
    std::variant<Vec2, FieldTarget> where;
};
// A finger pressed on a point, moved by `by` pixels over `over` seconds, then lifted.
struct DragAction {
    std::variant<Vec2, FieldTarget> from;
    Vec2 by{0};
    float over = 0.5f;
};
struct TouchAction {
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
    int finger = 0;
};
// A point of a scene object, in the object's own space, where the pointer goes.
struct ObjectPoint {
    std::string path;  // object path in the live scenes
    Vec3 point{0};
};
struct MouseAction {
    std::optional<std::variant<Vec2, ObjectPoint>> position;
    // Moves the pointer by this many pixels from where it is (instead of `position`).
    std::optional<Vec2> by;
    int button = 0;
    std::optional<bool> down;
};
struct ScrollAction {
    float dy = 0;
};
struct KeysAction {
    std::vector<std::string> keys;  // key strings: "a", "Enter", ...
};
struct KeyAction {
    KeyCode code = KeyCode::None;
    bool down = true;
};
// The primary button (mouse button 0, as a touch or a head-mounted viewer's button drives it)
// without a screen position: pressed, released, or pressed and released one frame later.
struct ButtonAction {
    enum class Kind { Down, Up, Press } kind = Kind::Press;
};
// Runs the event system's touch or gaze input module from the next frame on.
struct InputModuleAction {
    bool gaze = true;
};
struct SnapshotAction {
    std::string file;
};

// Runs this program a second time with `args` (`${PROFILE}` in them becomes the run's profile
// folder, `${OUT}` its results folder) while the run waits, and checks how it ended: its exit
// code and a text its output (standard output and error together) holds.
struct ProgramAction {
    std::vector<std::string> args;
    int exitCode = 0;
    std::string output;  // empty: any
};

struct FieldExpectation {
    FieldTarget target;
    io::Json equals;
    std::optional<double> near;  // tolerance for numbers and vectors
};
struct CountExpectation {
    std::string type;
    int equals = 0;
};
struct LogExpectation {
    std::string text;
    std::optional<int> count;
    std::optional<int> atLeast;
};
// An object's active state and world pose: position and scale (lossy) within `near` metres,
// rotation (Euler degrees) within `near` degrees.
// The object is named by its path, or as the one carrying the `index`-th component of a type
// (copies of one template share a path).
struct ObjectExpectation {
    std::string path;
    std::optional<FieldTarget> holder;  // component and index only
    std::optional<bool> active;
    std::optional<Vec3> position;
    std::optional<Vec3> rotation;
    std::optional<Vec3> scale;
    double near = 1e-4;
};
// The colour of the main camera's picture at a screen point, or where a point of an object
// is drawn: every channel (r, g, b, 0 to 1) within `near`.
struct PixelExpectation {
    std::variant<Vec2, ObjectPoint> where;
    Color color;
    double near = 0.05;
};
// The debug lines shown in the frame just run, all of them or those of one colour (each
// channel within kDebugLineColorTolerance).
struct DebugLineExpectation {
    std::optional<Color> color;
    std::optional<int> count;
    std::optional<int> atLeast;
};
inline constexpr float kDebugLineColorTolerance = 0.01f;
struct ExpectAction {
    std::variant<FieldExpectation, CountExpectation, LogExpectation, ObjectExpectation,
                 DebugLineExpectation, PixelExpectation>
        check;
};

using Action = std::variant<CameraAction, TapAction, DragAction, TouchAction, MouseAction,
                            ScrollAction, KeysAction, KeyAction, ButtonAction, InputModuleAction,
                            SnapshotAction, ProgramAction, ExpectAction>;

struct Step {
    double at = 0;
    Action action;
    std::string jsonPath;  // "steps[3]", for messages
    // An expect step may take this many seconds to hold: it is tried after every frame from
    // `at` and fails only if it still does not hold at `at + within` (for what a real browser
    // reaches in wall-clock time). 0: checked once, at `at`.
    double within = 0;
    // A pointer step (tap, drag, touch, mouse) may land off the screen only when it says so;
    // otherwise such a step fails, since it would silently touch nothing.
    bool outside = false;
};

struct SetEntry {
    std::string target;  // scene-object path or template path
    std::string component;
    std::string field;
    io::Json value;
    std::string jsonPath;
};

// The longest scenario: every time in a file ("at", "until", "over") is at most this many
// seconds, so a run is at most kMaxScenarioSeconds x 1000 fps frames long.
inline constexpr double kMaxScenarioSeconds = 86400;

struct Scenario {
    std::filesystem::path file;
    std::filesystem::path scene;
    std::optional<std::filesystem::path> environment;
    std::optional<std::filesystem::path> site;
    std::string web = "sim";
    Vec2i screen{1080, 2340};
    float fps = 60;
    std::optional<double> until;
    std::optional<std::filesystem::path> serve;
    // The served folder's base URL (${SERVER}); empty without "serve".
    std::string serverUrl;
    // The engine keeps debug lines and the renderer draws them (F3 in the viewer).
    bool debugLines = false;
    // Shown as a head-mounted viewer shows it, one picture per eye (as --stereo does).
    bool stereo = false;
    std::vector<SetEntry> set;
    std::vector<Step> steps;  // sorted by `at`, stable
    // A kept profile: a relative folder inside the results folder (plain names, no "..");
    // none: a throw-away profile.
    std::optional<std::filesystem::path> profile;
    // Scenarios run after this one, in order, on the same profile (a second start of the
    // program on what the first left), each with its results in a folder of the results
    // folder named as its file without ".json".
    std::vector<std::filesystem::path> then;
    // The registry the steps' component types and fields are read against; set only while
    // parseScenario reads the file.
    const io::Registry* types = nullptr;

    // Seconds the scenario runs: `until`, or just past the last step (the end of its time to
    // hold, for a check that may wait).
    double duration() const;
};

// The whole document of `original` with `${SERVER}` in every string replaced by `serverUrl`
// (nothing replaced when it is empty), read from its top; errors name its file.
io::JsonReader withServer(const io::JsonReader& original, const std::string& serverUrl);

// Splits typed text into key strings: "ab{Enter}" -> "a", "b", "Enter". Unknown names in
// braces and unbalanced braces throw std::invalid_argument with a message naming them.
std::vector<std::string> parseKeys(std::string_view text);

// Parses a scenario. `serverUrl` replaces `${SERVER}` in every string (empty: no server).
// Component types and fields named by targets and expectations must be registered ones, so
// a misspelt name is a bad file rather than a step failing at its time; `types` holds them
// (the registry of the modules the run will register).
Scenario parseScenario(const io::JsonReader& root, const std::string& serverUrl,
                       const io::Registry& types);

// Parses a scenario and, when it has "serve", starts serving that folder into `server` with
// `${SERVER}` replaced by its URL, on `port` when it is free (0: any free port). The whole
// file is checked first, so a bad file serves nothing.
Scenario parseScenarioAndServe(const io::JsonReader& root, std::unique_ptr<SiteServer>& server,
                               const io::Registry& types, int port = 0);

}  // namespace hw::app
