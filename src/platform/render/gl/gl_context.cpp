/*
 * Picks the backend that starts the OpenGL context and describes the driver behind it. An explicit
 * kind gets one attempt, and its error goes straight to the caller.
 */
#include "platform/render/gl/gl_context.h"

#include "platform/render/gl/internal/context_backends.h"

#include <epoxy/gl.h>

namespace hw::gl {

std::unique_ptr<GlContext> GlContext::create(const ContextOptions& options) {
    switch (options.kind) {
        case ContextKind::Headless:
            return createHeadless();
        case ContextKind::Window:
            return createWindow(options);
        case ContextKind::Auto:
            break;
    }
    // Auto: try the likelier backend first, then the other; report both when neither starts.
    const bool windowFirst = displayAvailable();
    std::string firstError;
    try {
        return windowFirst ? createWindow(options) : createHeadless();
    } catch (const GlUnavailableError& e) {
        // Copied because `e` ends with this handler, while the message below needs both reasons.
        // Other exception types skip the second attempt.
        firstError = e.what();
    }
    try {
        return windowFirst ? createHeadless() : createWindow(options);
    } catch (const GlUnavailableError& e) {
        throw GlUnavailableError("no OpenGL context could start. " + firstError + ". " + e.what());
    }
}

std::string GlContext::description() const {
    auto str = [](GLenum name) {
        // Answers for the context current on this thread, so this one must be; null becomes "?".
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    return "OpenGL " + str(GL_VERSION) + ", " + str(GL_RENDERER) +
           (kind() == ContextKind::Window ? ", windowed" : ", headless");
}

}  // namespace hw::gl
