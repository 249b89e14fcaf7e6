// Windowed contexts: a GLFW window with an OpenGL 3.3 core context. Window events become the
// engine's queued input: the pointer in framebuffer pixels with the origin at the bottom
// left, mouse buttons, scroll, keys and typed text.

#include "platform/render/gl/internal/context_backends.h"

#include "platform/engine/input.h"
#include "platform/engine/utf8.h"

#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace hw::gl {

namespace {

// Guards lastGlfwError, since GLFW calls the error callback on whichever thread caused the error.
std::mutex errorMutex;
std::string lastGlfwError;

// Copies the message because GLFW only keeps its text alive until the callback returns. A newer
// error replaces one that nobody has taken.
void onGlfwError(int code, const char* text) {
    std::lock_guard lock(errorMutex);
    lastGlfwError = text ? text : ("GLFW error " + std::to_string(code));
}

// Empties the stored message as it hands it out, so a later failure cannot report the reason for
// an earlier one.
std::string takeGlfwError() {
    std::lock_guard lock(errorMutex);
    return lastGlfwError.empty() ? "no reason given" : std::exchange(lastGlfwError, {});
}

// Every failure here leaves as GlUnavailableError with the same prefix; [[noreturn]] lets callers
// use their window pointer after the check without an else branch.
[[noreturn]] void fail(const std::string& what) {
    throw GlUnavailableError("windowed OpenGL (GLFW) is unavailable: " + what);
}

// GLFW is initialised once per process and stays initialised: windows come and go.
void initGlfw() {
    // The outcome is kept along with the flag: after a failed glfwInit each later call throws the
    // same stored reason again without retrying.
    static std::once_flag once;
    static bool ok = false;
    static std::string error;
    std::call_once(once, [] {
        // Installed before glfwInit, which GLFW allows, so that the reason for a failed start is
        // caught too.
        glfwSetErrorCallback(onGlfwError);
        ok = glfwInit() == GLFW_TRUE;
        if (!ok) error = takeGlfwError();
    });
    // Thrown outside call_once on purpose: an exception leaving the lambda would not set the flag,
    // and the next call would run the initialisation again.
    if (!ok) fail(error + " (a window needs a display: set DISPLAY, or run under xvfb-run)");
}

// Letters, digits, function keys and keypad digits are mapped by their distance from the first key
// of the range, e.g. GLFW_KEY_C is 2 past GLFW_KEY_A and becomes KeyCode::A + 2. This needs the
// KeyCode values of each range to be consecutive and in the same order. Keys without a counterpart
// give nullopt, and the key callback drops them.
std::optional<KeyCode> keyFromGlfw(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + key - GLFW_KEY_A);
    }
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + key - GLFW_KEY_0);
    }
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + key - GLFW_KEY_F1);
    }
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + key - GLFW_KEY_KP_0);
    }
    switch (key) {
        case GLFW_KEY_SPACE:
            return KeyCode::Space;
        case GLFW_KEY_APOSTROPHE:
            return KeyCode::Quote;
        case GLFW_KEY_COMMA:
            return KeyCode::Comma;
        case GLFW_KEY_MINUS:
            return KeyCode::Minus;
        case GLFW_KEY_PERIOD:
            return KeyCode::Period;
        case GLFW_KEY_SLASH:
            return KeyCode::Slash;
        case GLFW_KEY_SEMICOLON:
            return KeyCode::Semicolon;
        case GLFW_KEY_EQUAL:
            return KeyCode::Equals;
        case GLFW_KEY_LEFT_BRACKET:
            return KeyCode::LeftBracket;
        case GLFW_KEY_BACKSLASH:
            return KeyCode::Backslash;
        case GLFW_KEY_RIGHT_BRACKET:
            return KeyCode::RightBracket;
        case GLFW_KEY_GRAVE_ACCENT:
            return KeyCode::BackQuote;
        case GLFW_KEY_ESCAPE:
            return KeyCode::Escape;
        case GLFW_KEY_ENTER:
            return KeyCode::Return;
        case GLFW_KEY_TAB:
            return KeyCode::Tab;
        case GLFW_KEY_BACKSPACE:
            return KeyCode::Backspace;
        case GLFW_KEY_INSERT:
            return KeyCode::Insert;
        case GLFW_KEY_DELETE:
            return KeyCode::Delete;
        case GLFW_KEY_RIGHT:
            return KeyCode::RightArrow;
        case GLFW_KEY_LEFT:
            return KeyCode::LeftArrow;
        case GLFW_KEY_DOWN:
            return KeyCode::DownArrow;
        case GLFW_KEY_UP:
            return KeyCode::UpArrow;
        case GLFW_KEY_PAGE_UP:
            return KeyCode::PageUp;
        case GLFW_KEY_PAGE_DOWN:
            return KeyCode::PageDown;
        case GLFW_KEY_HOME:
            return KeyCode::Home;
        case GLFW_KEY_END:
            return KeyCode::End;
        case GLFW_KEY_CAPS_LOCK:
            return KeyCode::CapsLock;
        case GLFW_KEY_SCROLL_LOCK:
            return KeyCode::ScrollLock;
        case GLFW_KEY_NUM_LOCK:
            return KeyCode::Numlock;
        case GLFW_KEY_PAUSE:
            return KeyCode::Pause;
        case GLFW_KEY_KP_DECIMAL:
            return KeyCode::KeypadPeriod;
        case GLFW_KEY_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case GLFW_KEY_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case GLFW_KEY_KP_SUBTRACT:
            return KeyCode::KeypadMinus;
        case GLFW_KEY_KP_ADD:
            return KeyCode::KeypadPlus;
        case GLFW_KEY_KP_ENTER:
            return KeyCode::KeypadEnter;
        case GLFW_KEY_KP_EQUAL:
            return KeyCode::KeypadEquals;
        case GLFW_KEY_LEFT_SHIFT:
            return KeyCode::LeftShift;
        case GLFW_KEY_RIGHT_SHIFT:
            return KeyCode::RightShift;
        case GLFW_KEY_LEFT_CONTROL:
            return KeyCode::LeftControl;
        case GLFW_KEY_RIGHT_CONTROL:
            return KeyCode::RightControl;
        case GLFW_KEY_LEFT_ALT:
            return KeyCode::LeftAlt;
        case GLFW_KEY_RIGHT_ALT:
            return KeyCode::RightAlt;
        case GLFW_KEY_LEFT_SUPER:
            return KeyCode::LeftCommand;
        case GLFW_KEY_RIGHT_SUPER:
            return KeyCode::RightCommand;
        default:
            return std::nullopt;
    }
}

// An OpenGL 3.3 core context; the renderer draws into its own framebuffer and copies it to
// the window, so no depth is needed.
void setContextHints() {
    // Hints are global and persist between window creations; the reset keeps the hidden window's
    // GLFW_VISIBLE from carrying over to the next visible window.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
}

// Owns one GLFW window and its context. The callbacks are plain functions without captures, so
// they find this object through the window's user pointer, and they pass events on only while
// pollEvents() has lent them an Input.
class GlfwContext final : public GlContext {
public:
    explicit GlfwContext(GLFWwindow* window) : window_(window) {
        glfwSetWindowUserPointer(window_, this);
        glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) {
            self(w).withInput([&](Input& in) { in.queueMousePosition(self(w).toPixels(x, y)); });
        });
        glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
            // Only buttons 0 to 2 (left, right, middle) are queued; extra mouse buttons are
            // ignored.
            if (button > 2) return;
            self(w).withInput(
                [&](Input& in) { in.queueMouseButton(button, action == GLFW_PRESS); });
        });
        glfwSetScrollCallback(window_, [](GLFWwindow* w, double dx, double dy) {
            self(w).withInput([&](Input& in) { in.queueScroll(Vec2(float(dx), float(dy))); });
        });
        glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) {
            // Auto-repeat is dropped so that a held key queues one press and one release. Repeated
            // characters still arrive as text through the character callback.
            if (action == GLFW_REPEAT) return;
            if (auto code = keyFromGlfw(key)) {
                self(w).withInput([&](Input& in) { in.queueKey(*code, action == GLFW_PRESS); });
            }
        });
        glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned int codepoint) {
            std::string text;
            // GLFW delivers one Unicode code point per call; the input queue takes it as UTF-8
            // text.
            utf8::append(text, char32_t(codepoint));
            self(w).withInput([&](Input& in) { in.queueText(text); });
        });
    }
    ~GlfwContext() override { glfwDestroyWindow(window_); }

    ContextKind kind() const override { return ContextKind::Window; }
    bool makeCurrent() override {
        // Skips the switch when this context is already current on the calling thread; the query
        // afterwards tells the caller whether the switch worked.
        if (glfwGetCurrentContext() != window_) glfwMakeContextCurrent(window_);
        return glfwGetCurrentContext() == window_;
    }
    // A context can be current on only one thread at a time, so a thread must release it before
    // another can take it.
    void releaseCurrent() override { glfwMakeContextCurrent(nullptr); }
    // The context of a hidden 1 x 1 window: GLFW has no context without a window.
    std::unique_ptr<GlContext> createShared() override {
        setContextHints();
        // Has to follow setContextHints(), whose reset would make the window visible again.
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        // The last argument makes the new context share objects such as textures with this one. It
        // is not made current here; that is left to the thread that will use it.
        GLFWwindow* hidden = glfwCreateWindow(1, 1, "hoverweb uploads", nullptr, window_);
        if (!hidden) fail("no context sharing the window's (" + takeGlfwError() + ")");
        return std::make_unique<GlfwContext>(hidden);
    }
    // The size in pixels, which on high-density displays can differ from the window size in screen
    // coordinates.
    Vec2i drawableSize() const override {
        int w = 0, h = 0;
        glfwGetFramebufferSize(window_, &w, &h);
        return {w, h};
    }
    void present() override { glfwSwapBuffers(window_); }
    void setSwapInterval(int frames) override {
        // glfwSwapInterval acts on the calling thread's current context, so this one must be
        // current. Repeating the last value does nothing.
        if (frames == swapInterval_) return;
        swapInterval_ = frames;
        glfwSwapInterval(frames);
    }
    void pollEvents(Input& input) override {
        // The callbacks run inside glfwPollEvents, so the pointer is needed only for that call.
        // glfwPollEvents serves all windows of the process; one whose own input_ is null drops its
        // events.
        input_ = &input;
        glfwPollEvents();
        input_ = nullptr;
    }
    bool shouldClose() const override { return glfwWindowShouldClose(window_) == GLFW_TRUE; }

private:
    static GlfwContext& self(GLFWwindow* w) {
        return *static_cast<GlfwContext*>(glfwGetWindowUserPointer(w));
    }
    template <class Fn>
    void withInput(Fn&& fn) {
        if (input_) fn(*input_);
    }
    // Cursor position (screen coordinates, origin top left) to framebuffer pixels with the
    // origin at the bottom left.
    Vec2 toPixels(double x, double y) const {
        int ww = 0, wh = 0;
        glfwGetWindowSize(window_, &ww, &wh);
        const Vec2i fb = drawableSize();
        // With an 800 x 600 window on a 1600 x 1200 framebuffer both scales are 2, and the cursor
        // at (100, 50) becomes (200, 1200 - 100) = (200, 1100). A window size of 0 falls back to
        // scale 1 instead of dividing by zero.
        const double sx = ww > 0 ? double(fb.x) / ww : 1.0;
        const double sy = wh > 0 ? double(fb.y) / wh : 1.0;
        return {float(x * sx), float(fb.y - y * sy)};
    }

    GLFWwindow* window_;
    Input* input_ = nullptr;
    // Starts at -1 so that a first request for 0 or 1 differs from it and reaches GLFW.
    int swapInterval_ = -1;
};

}  // namespace

// Looks only at the environment, where an empty variable counts as unset; whether the display can
// be opened shows later, in initGlfw().
bool displayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::unique_ptr<GlContext> createWindow(const ContextOptions& options) {
    // Checked before initGlfw(), so a missing display is not remembered as a failed start and a
    // later call can still succeed.
    if (!displayAvailable()) {
        fail(
            "no display (DISPLAY and WAYLAND_DISPLAY are unset; run under xvfb-run or use "
            "the headless mode)");
    }
    initGlfw();
    setContextHints();
    // GLFW rejects sizes below 1, so a zero or negative width or height is raised to 1.
    GLFWwindow* window = glfwCreateWindow(std::max(options.width, 1), std::max(options.height, 1),
                                          options.title.c_str(), nullptr, nullptr);
    if (!window) fail("no window with an OpenGL 3.3 core context (" + takeGlfwError() + ")");
    // The window's context is returned already current on the calling thread, unlike one from
    // createShared().
    glfwMakeContextCurrent(window);
    return std::make_unique<GlfwContext>(window);
}

}  // namespace hw::gl
