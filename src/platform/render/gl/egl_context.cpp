// Headless contexts: EGL on Mesa's surfaceless platform. No window system is involved; the
// renderer draws into its own framebuffer objects.

#include "platform/render/gl/internal/context_backends.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <dlfcn.h>

#include <cstring>
#include <mutex>

namespace hw::gl {

namespace {

std::string eglErrorName(EGLint code) {
    switch (code) {
        case EGL_NOT_INITIALIZED:
            return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS:
            return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC:
            return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE:
            return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG:
            return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT:
            return "EGL_BAD_CONTEXT";
        case EGL_BAD_DISPLAY:
            return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH:
            return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER:
            return "EGL_BAD_PARAMETER";
        default:
            // Codes without a case show as decimal numbers: EGL_BAD_SURFACE (0x300D) reads "EGL
            // error 12301".
            return "EGL error " + std::to_string(code);
    }
}

// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void fail(const std::string& what) {
    throw GlUnavailableError("headless OpenGL (EGL surfaceless) is unavailable: " + what);
}

// Looks for a whole name in a space-separated list. A null list, which eglQueryString returns on
// failure, counts as having no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n) {
        // Both ends must be a space or the list's edge: "EGL_KHR_surfaceless" is not found in
        // "EGL_KHR_surfaceless_context", where '_' follows. Testing p == list first keeps p[-1]
        // from reading before the string.
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

// The surfaceless display is initialised once per process and shared by every context; it
// is never terminated, because terminating it would pull it from under other contexts.
EGLDisplay sharedDisplay() {
    static std::once_flag once;
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string error;
    // The lambda returns normally on failure too, so the attempt is not repeated: later calls find
    // no display and throw with the stored message.
    std::call_once(once, [] {
        // libepoxy aborts the process when it cannot load libEGL, so look for it first.
        if (void* lib = ::dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL)) {
            ::dlclose(lib);
        } else {
            error = "libEGL.so.1 cannot be loaded (install libegl1 and libegl-mesa0)";
            return;
        }
        // Asked without a display, this gives the client extensions, which tell whether the
        // platform can be requested at all.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            error =
                "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless; install "
                "libegl-mesa0)";
            return;
        }
        EGLDisplay d =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            error = "eglInitialize failed (" + eglErrorName(eglGetError()) +
                    "; install libgl1-mesa-dri for Mesa's drivers)";
            return;
        }
        // Set only after eglInitialize succeeded, so a display other than EGL_NO_DISPLAY is a
        // usable one.
        display = d;
    });
    if (display == EGL_NO_DISPLAY) fail(error);
    return display;
}

// Creates the context for the API bound on the calling thread, so eglBindAPI(EGL_OPENGL_API) must
// have run on that thread. With `share`, the two contexts share objects such as textures and
// buffers, but not vertex arrays or framebuffers. Returns EGL_NO_CONTEXT on failure and leaves the
// error for the caller to read.
EGLContext createContext(EGLDisplay display, EGLConfig config, EGLContext share) {
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    return eglCreateContext(display, config, share, attributes);
}

class EglContext final : public GlContext {
public:
    // Takes over the context and destroys it at the end; the display is shared and only borrowed.
    EglContext(EGLDisplay display, EGLConfig config, EGLContext context)
        : display_(display), config_(config), context_(context) {}
    ~EglContext() override {
        // EGL puts off destroying a context while it is current, so it is released first. This
        // sees only the calling thread; a context current on another thread lives on until
        // released there.
        if (eglGetCurrentContext() == context_) {
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        eglDestroyContext(display_, context_);
    }
    ContextKind kind() const override { return ContextKind::Headless; }
    bool makeCurrent() override {
        // Skips the EGL call when the context is already current, as switching implies a flush.
        return eglGetCurrentContext() == context_ ||
               eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    }
    // Releases whichever context the calling thread has current, even if it is not this one.
    void releaseCurrent() override {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    std::unique_ptr<GlContext> createShared() override {
        // Uses the same config as this context, to keep the two compatible. The new context is not
        // made current; that is left to its user.
        EGLContext shared = createContext(display_, config_, context_);
        if (shared == EGL_NO_CONTEXT) {
            fail("no context sharing the renderer's (" + eglErrorName(eglGetError()) + ")");
        }
        return std::make_unique<EglContext>(display_, config_, shared);
    }

private:
    EGLDisplay display_;
    EGLConfig config_;
    EGLContext context_;
};

}  // namespace

std::unique_ptr<GlContext> createHeadless() {
    EGLDisplay display = sharedDisplay();
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context")) {
        fail(
            "the EGL driver cannot make a context current without a surface "
            "(EGL_KHR_surfaceless_context)");
    }
    // The binding is per thread and starts out as OpenGL ES, so it has to come before the context
    // is created.
    if (!eglBindAPI(EGL_OPENGL_API)) fail("the EGL driver has no desktop OpenGL");

    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (!hasExtension(extensions, "EGL_KHR_no_config_context")) {
        // The surface type is given as 0 because leaving it out would ask for window support,
        // which nothing here needs.
        const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
        EGLint count = 0;
        // eglChooseConfig also succeeds when nothing matches, hence the test of the count.
        if (!eglChooseConfig(display, want, &config, 1, &count) || count < 1) {
            fail("no EGL configuration renders desktop OpenGL");
        }
    }
    EGLContext context = createContext(display, config, EGL_NO_CONTEXT);
    if (context == EGL_NO_CONTEXT) {
        fail("no OpenGL 3.3 core context (" + eglErrorName(eglGetError()) +
             "; install libgl1-mesa-dri)");
    }
    // Wrapped before it is made current, so that the throw below still destroys the context.
    auto out = std::make_unique<EglContext>(display, config, context);
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        fail("the context cannot be made current (" + eglErrorName(eglGetError()) + ")");
    }
    // The context is returned already current on the calling thread.
    return out;
}

}  // namespace hw::gl
