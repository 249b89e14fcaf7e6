#pragma once
// The two context backends behind GlContext::create. Each throws GlUnavailableError naming
// what is missing.

#include "platform/render/gl/gl_context.h"

namespace hw::gl {

std::unique_ptr<GlContext> createHeadless();
std::unique_ptr<GlContext> createWindow(const ContextOptions& options);
// Whether a window system looks reachable (DISPLAY or WAYLAND_DISPLAY set).
bool displayAvailable();

}  // namespace hw::gl
