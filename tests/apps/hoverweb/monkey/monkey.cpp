#include "monkey.h"

#include "apps/hoverweb/all_modules.h"
#include "apps/hoverweb/input_feed.h"
#include "apps/hoverweb/platform_setup.h"
#include "apps/hoverweb/screen_point.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/key_code.h"
#include "platform/engine/key_string.h"
#include "platform/io/scene_file.h"
#include "platform/io/state_dump.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/webview/web_view.h"
#include "profile/profile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <thread>

namespace hw::app {

namespace {

const std::filesystem::path kAssets = HOVERWEB_ASSETS_DIR;

// Text a keyboard may type: ASCII, accents, symbols beyond the BMP, spaces of other kinds and
// control characters.
const std::vector<std::string> kTyped = {"a",      "Z",      "7",    " ",    "/",    ".",  ":",
                                         "?",      "&",      "#",    "%",    "{",    "}",  "\\",
                                         "\"",     "é",      "ß",    "€",    "中",   "😀",  "\u00a0",
                                         "\u2003", "\u200b", "\x01", "\x1b", "\x7f", "\t", "\n"};

// giveOne dereferences keyCodeFromName for these without a test, so a name added here must be one
// that function knows.
const std::vector<std::string> kKeyNames = {"W",      "A",           "S",      "D",    "Q",
                                            "E",      "LeftShift",   "F1",     "F2",   "F3",
                                            "Escape", "LeftControl", "Return", "Space"};

io::Json vec(Vec2 v) {
    return {v.x, v.y};
}
io::Json vec(Vec3 v) {
    return {v.x, v.y, v.z};
}

// giveOne casts a number from 0 to 4 to the enum, so a phase added there needs a name here as well
// as a wider draw. The return after the switch serves values outside the enumerators.
std::string phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "canceled";
    }
    return "began";
}

// A key string as scenario "keys" text.
std::string keysText(const std::string& key) {
    // Braces mark a named key, so a typed brace has to be doubled to stay a character: "{" becomes
    // "{{", while "a" passes unchanged.
    if (isNamedKey(key)) return "{" + key + "}";
    if (key == "{") return "{{";
    if (key == "}") return "}}";
    return key;
}

class Monkey {
public:
    // fps is a divisor and must be positive; 50 gives steps of 0.02 seconds.
    explicit Monkey(const MonkeyOptions& options)
        : options_(options), random_(options.seed), dt_(1.0f / options.fps) {}

    MonkeyReport run() {
        engine_.log().setConsole(false);
        engine_.screen().setSize(kScreen.x, kScreen.y);
        PlatformOptions platform;
        platform.web = options_.web;
        platform.site = kAssets / "sites/demo.json";
        platform.environment = kAssets / "environments/room.json";
        platform.render = false;
        platform.fps = options_.fps;
        // A throw-away profile, as a scenario run has, so a recording replays on the same
        // platform (the windows' layout keeper, the bookmarks and history).
        platform.profile = &profile_;
        const bool realTime = setUpPlatform(engine_, platform).webBackend == "chromium";
        io::loadScene(engine_, kAssets / "scenes/ar_browser.json");
        if (options_.record) {
            report_.scenario = {
                {"description", "monkey run, seed " + std::to_string(options_.seed)},
                {"scene", (kAssets / "scenes/ar_browser.json").string()},
                {"environment", (kAssets / "environments/room.json").string()},
                {"site", (kAssets / "sites/demo.json").string()},
                {"web", options_.web},
                {"screen", {kScreen.x, kScreen.y}},
                {"fps", options_.fps},
                {"steps", io::Json::array()}};
        }
        home();
        startObjects_ = engine_.objectCount();
        report_.fewestObjects = report_.mostObjects = startObjects_;
        const auto startedAt = std::chrono::steady_clock::now();
        for (int f = 0; f < options_.frames && report_.violations.empty(); ++f) {
            frame_ = f;
            give();
            feed_.feed((f + 1) * static_cast<double>(dt_));
            // A real browser loads and paints in wall-clock time: the frames keep to it, so
            // pages load as they would for a person (as `hoverweb run` does on Chromium).
            if (realTime) {
                std::this_thread::sleep_until(
                    startedAt + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(f * double(dt_))));
            }
            engine_.step(dt_);
            ++report_.frames;
            check();
            // A long run keeps only the lines it has not checked yet.
            if (f % 1000 == 999) {
                engine_.log().clear();
                linesChecked_ = 0;
            }
        }
        if (options_.record) {
            // As long as the run, so the replay ends on the same frame.
            report_.scenario["until"] = report_.frames / double(options_.fps);
        }
        report_.finalState = io::Json::array();
        for (Scene* s : engine_.liveScenes()) report_.finalState.push_back(io::dump(*s));
        return report_;
    }

private:
    static constexpr Vec2i kScreen{1080, 2340};

    // --- choices ---
    float uniform(float lo, float hi) {
        // The only source of chance, through below() and chance() too. The standard leaves the
        // distributions' algorithm open, so the same seed may give another run with another
        // standard library.
        return std::uniform_real_distribution<float>(lo, hi)(random_);
    }
    // Gives 0 to n - 1. n must be at least 1, which is why lists found in the scene are tested for
    // emptiness before pick().
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(float p) { return uniform(0, 1) < p; }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))];
    }
    Vec2 anywhere() {
        // Mostly on the screen, sometimes off it.
        if (chance(0.05f)) return {uniform(-2000, 3000), uniform(-2000, 4000)};
        // The wide box above also contains the screen, so fewer than one point in twenty really
        // lies outside.
        return {uniform(0, kScreen.x), uniform(0, kScreen.y)};
    }

    // May be null when the scene has no camera; callers test for that.
    Camera* camera() {
        Camera* c = Camera::main();
        if (!c && !engine_.cameras().empty()) c = engine_.cameras().front();
        return c;
    }

    static bool onScreen(Vec2 p) {
        return p.x >= 0 && p.y >= 0 && p.x < float(kScreen.x) && p.y < float(kScreen.y);
    }

    // `points`: where a pointer step lands; a step with one off the screen says so, as the
    // runner wants before it gives such a point.
    void record(const std::string& kind, io::Json action, std::initializer_list<Vec2> points = {}) {
        ++report_.inputs[kind];
        if (!options_.record) return;
        // Inputs of a step are applied before the frame that reaches its time.
        io::Json step = {{"at", (frame_ + 0.5) * dt_}};
        step[action.begin().key()] = action.begin().value();
        if (std::any_of(points.begin(), points.end(), [](Vec2 p) { return !onScreen(p); })) {
            step["outside"] = true;
        }
        report_.scenario["steps"].push_back(std::move(step));
    }

    // The camera back in the middle of the room with the floor in view, facing a new way, so
    // windows find free room to be placed in.
    void home() {
        // Overwrites the stored pose, not just the camera, because walking steps add to these
        // values.
        camera_ = {0, 1.45f, 0};
        euler_ = {35, uniform(-180, 180), 0};
        placeCamera("camera");
    }
    // Without a camera nothing moves and nothing is recorded, though the stored pose has already
    // changed.
    void placeCamera(const std::string& kind) {
        Camera* c = camera();
        if (!c) return;
        c->transform().setPosition(camera_);
        c->transform().setRotation(math::euler(euler_));
        record(kind, {{"camera", {{"position", vec(camera_)}, {"euler", vec(euler_)}}}});
    }

    void tapAt(Vec2 p, const std::string& kind) {
        // A control behind the camera has no point on the screen: there is nothing to tap.
        if (!math::isFinite(p)) return;
        engine_.input().queueTouch(0, TouchPhase::Began, p);
        engine_.input().queueTouch(0, TouchPhase::Ended, p);
        record(kind, {{"tap", vec(p)}}, {p});
    }

    // Visible, enabled components of type T on active objects.
    template <class T>
    std::vector<T*> visible() {
        std::vector<T*> out;
        // Collected anew for each input, since a step may destroy or hide what was found before.
        for (T* t : engine_.findObjectsOfType<T>()) {
            if (t->isActiveAndEnabled()) out.push_back(t);
        }
        return out;
    }

    void give() {
        // Counts down before new inputs are given. A jump that sets 1 lasts for a single step;
        // another jump during the countdown restarts it.
        if (home_ > 0 && --home_ == 0) home();
        const int inputs = below(3);  // 0, 1 or 2 inputs this frame
        for (int i = 0; i < inputs; ++i) giveOne();
    }

    void giveOne() {
        Camera* cam = camera();
        const int roll = below(100);
        if (roll < 8) {
            tapAt(anywhere(), "tap");
        } else if (roll < 14) {
            // Where the placement preview shows: a tap there places a window when it may.
            tapAt({kScreen.x * 0.5f, kScreen.y * 0.5f}, "tap");
        } else if (roll < 38) {
            const auto buttons = visible<ui::Button>();
            if (cam && !buttons.empty())
                tapAt(screenPointOf(pick(buttons)->gameObject(), *cam), "button");
        } else if (roll < 43) {
            const auto sliders = visible<ui::Slider>();
            if (cam && !sliders.empty()) {
                ui::Slider* s = pick(sliders);
                const SceneObject& handle =
                    s->handleRect ? s->handleRect->gameObject() : s->gameObject();
                startDrag(screenPointOf(handle, *cam), {uniform(-300, 300), uniform(-40, 40)},
                          "slider");
            }
        } else if (roll < 53) {
            const auto pages = visible<webview::WebView>();
            if (cam && !pages.empty()) {
                const webview::WebView* v = pick(pages);
                tapAt(screenPointOf(v->gameObject(), *cam, Vec2(uniform(0, 1), uniform(0, 1))),
                      "page");
            }
        } else if (roll < 58) {
            startDrag(anywhere(), {uniform(-600, 600), uniform(-600, 600)}, "drag");
        } else if (roll < 66) {
            const TouchPhase phase = static_cast<TouchPhase>(below(5));
            const int finger = below(5);
            const Vec2 p = anywhere();
            engine_.input().queueTouch(finger, phase, p);
            record("touch",
                   {{"touch",
                     {{"phase", phaseName(phase)}, {"position", vec(p)}, {"finger", finger}}}},
                   {p});
        } else if (roll < 76) {
            const bool named = chance(0.3f);
            const std::string key = named ? std::string(pick(std::vector<std::string_view>(
                                                kNamedKeys.begin(), kNamedKeys.end())))
                                          : pick(kTyped);
            // Typed as a scenario's "keys" step types: one character a frame, a named key down
            // in one frame and up in the next, after the keys still waiting.
            feed_.type(key);
            record("keys", {{"keys", keysText(key)}});
        } else if (roll < 80) {
            const std::string& name = pick(kKeyNames);
            const bool down = chance(0.5f);
            engine_.input().queueKey(*keyCodeFromName(name), down);
            record("key", {{"key", {{"code", name}, {"down", down}}}});
        } else if (roll < 82) {
            const float dy = uniform(-20, 20);
            engine_.input().queueScroll({0, dy});
            record("scroll", {{"scroll", dy}});
        } else if (roll < 84) {
            const Vec2 p = anywhere();
            const int button = below(3);
            const bool down = chance(0.5f);
            engine_.input().queueMousePosition(p);
            engine_.input().queueMouseButton(button, down);
            record("mouse", {{"mouse", {{"position", vec(p)}, {"button", button}, {"down", down}}}},
                   {p});
        } else if (roll < 95) {
            // A step of a person walking about.
            camera_ += Vec3(uniform(-0.05f, 0.05f), uniform(-0.02f, 0.02f), uniform(-0.05f, 0.05f));
            euler_ += Vec3(uniform(-3, 3), uniform(-5, 5), 0);
            euler_.x = std::clamp(euler_.x, -80.0f, 80.0f);
            placeCamera("camera");
        } else if (roll < 99) {
            // Tracking jumps somewhere in the room and comes back.
            camera_ = {uniform(-3, 3), uniform(0.2f, 2.5f), uniform(-3, 3)};
            euler_ = {uniform(-90, 90), uniform(-180, 180), uniform(-30, 30)};
            placeCamera("jump");
            home_ = 1 + below(30);
        } else {
            // A broken tracker: far beyond the room, up to the edge of the float range.
            const float far = std::pow(10.0f, uniform(3, 38.5f)) * (chance(0.5f) ? 1 : -1);
            camera_ = {far, far * uniform(-1, 1), -far};
            euler_ = {uniform(-90, 90), uniform(-180, 180), uniform(-180, 180)};
            placeCamera("far jump");
            home_ = 1 + below(10);
        }
    }

    // A finger pressed at `from` moves by `by` over a few frames and lifts, as a scenario's
    // drag does.
    void startDrag(Vec2 from, Vec2 by, const std::string& kind) {
        if (feed_.dragging() || !math::isFinite(from)) return;
        const float over = dt_ * static_cast<float>(2 + below(10));
        feed_.drag(from, by, (frame_ + 1) * dt_, over);
        record(kind, {{"drag", {{"from", vec(from)}, {"by", vec(by)}, {"over", over}}}},
               {from, from + by});
    }

    // --- promises ---
    void violation(const std::string& what) {
        // Adding an entry is also what stops run().
        report_.violations.push_back("frame " + std::to_string(frame_) + ": " + what);
    }

    void check() {
        const std::vector<LogLine> lines = engine_.log().lines();
        for (std::size_t i = linesChecked_; i < lines.size(); ++i) {
            if (lines[i].level == LogLevel::Error) violation("error logged: " + lines[i].text);
        }
        linesChecked_ = lines.size();
        int windows = 0;
        std::size_t windowObjects = 0;
        engine_.forEachObject(true, [&](const SceneObject& o) {
            const Transform& t = o.transform();
            if (!math::isFinite(t.localPosition()) || !math::isFinite(t.localRotation()) ||
                !math::isFinite(t.localScale()) || !math::isFinite(t.position()) ||
                !math::isFinite(t.rotation()) || !math::isFinite(t.lossyScale())) {
                violation("the transform of " + o.path() + " is not finite");
            }
            for (const auto& c : o.components()) {
                if (!c->isDestroyed() && c->typeName() == "WindowController") {
                    ++windows;
                    std::size_t size = 0;
                    o.visit(true, [&](const SceneObject&) { return ++size, true; });
                    windowObjects = std::max(windowObjects, size);
                }
            }
            return true;
        });
        report_.mostWindows = std::max(report_.mostWindows, windows);
        if (windows > 3) violation(std::to_string(windows) + " windows (at most 3)");
        windowObjects_ = std::max(windowObjects_, windowObjects);
        const std::size_t objects = engine_.objectCount();
        report_.fewestObjects = std::min(report_.fewestObjects, objects);
        report_.mostObjects = std::max(report_.mostObjects, objects);
        // Three windows and the keyboard with its notices, and nothing that piles up.
        const std::size_t bound = startObjects_ + 3 * windowObjects_ + kSpareObjects;
        if (objects > bound) {
            violation(std::to_string(objects) + " objects (at most " + std::to_string(bound) + ")");
        }
    }

    static constexpr std::size_t kSpareObjects = 100;

    const MonkeyOptions options_;
    std::mt19937_64 random_;
    const float dt_;
    profile::Profile profile_ = profile::Profile::temporary();  // outlives the engine
    app::ProgramEngine engine_;
    MonkeyReport report_;
    int frame_ = 0;
    std::size_t startObjects_ = 0;
    std::size_t windowObjects_ = 0;
    Vec3 camera_{0};
    Vec3 euler_{0};
    int home_ = 0;                     // frames until the camera goes back to its home pose
    InputFeed feed_{engine_.input()};  // typed keys and drags, spread over frames
    std::size_t linesChecked_ = 0;     // log lines read so far
};

}  // namespace

// Each call builds its own engine and generator, so runs share no state through this class.
MonkeyReport runMonkey(const MonkeyOptions& options) {
    return Monkey(options).run();
}

}  // namespace hw::app
