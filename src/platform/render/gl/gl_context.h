#pragma once
// GlContext: an OpenGL 3.3 core context, either headless (EGL on Mesa's surfaceless platform;
// llvmpipe where there is no GPU) or in a desktop window (GLFW). The renderer draws into its
// own framebuffer in both cases; a window context only adds presenting that image and the
// window's input, so headless and windowed runs share one drawing path.
//
// Creation never crashes when OpenGL is missing: it throws GlUnavailableError whose message
// names what could not start and what to install or set.
//
// Threads: a context is made current on the thread that creates it and is used on that
// thread only (the engine's main thread). A shared context (createShared) is the exception:
// made on the main thread for one worker thread, which makes it current and releases it.

#include "platform/engine/math.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace hw {
class Input;
}  // namespace hw

namespace hw::gl {

enum class ContextKind {
    Headless,  // EGL surfaceless, no window
    Window,    // GLFW window with its own default framebuffer
    Auto,      // a window when a display is available, else headless; falls back to the other
};

struct ContextOptions {
    ContextKind kind = ContextKind::Headless;
    // Window only: initial client size in screen coordinates and title.
    int width = 540;
    int height = 1170;
    std::string title = "hoverweb";
};

class GlUnavailableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GlContext {
public:
    // A new context, current on the calling thread. Throws GlUnavailableError.
    static std::unique_ptr<GlContext> create(const ContextOptions& options);

    virtual ~GlContext() = default;
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    virtual ContextKind kind() const = 0;
    // False when the driver refused (the thread then has no current context).
    virtual bool makeCurrent() = 0;
    // Leaves the calling thread without a current context.
    virtual void releaseCurrent() = 0;
    // A new context that shares this one's objects (textures, buffers, sync objects), current
    // nowhere, for a worker thread: the worker makes it current, and releases it before the
    // context is destroyed on this context's thread. Call on this context's thread. Throws
    // GlUnavailableError when the driver cannot share.
    virtual std::unique_ptr<GlContext> createShared() = 0;
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe (LLVM 15.0.6, 256 bits), headless".
    std::string description() const;

    // --- window contexts (no-ops headless) ---
    // Size of the window's default framebuffer in pixels; (0, 0) headless.
    virtual Vec2i drawableSize() const { return {0, 0}; }
    // Shows the default framebuffer (buffer swap).
    virtual void present() {}
    // Frames between buffer swaps (0: vertical sync off), as Screen::vSyncCount says.
    virtual void setSwapInterval(int frames) {}
    // Processes window events; mouse, scroll, keys and typed text go to `input` as queued
    // events (positions in pixels, origin bottom left).
    virtual void pollEvents(Input& input) {}
    // The user asked to close the window.
    virtual bool shouldClose() const { return false; }

protected:
    GlContext() = default;
};

}  // namespace hw::gl
