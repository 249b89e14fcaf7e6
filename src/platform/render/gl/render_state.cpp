/*
 * A copy of GL's blend, cull, depth and winding state is kept in members, and GL is called only
 * where a requested value differs from it. reset comes first, since it pushes every member to GL
 * unconditionally; until then the comparisons prove nothing. The same holds after other code
 * changes any of these states directly.
 */
#include "platform/render/gl/internal/render_state.h"

#include <epoxy/gl.h>

namespace hw::gl {

namespace {

void setBlend(render::BlendMode mode) {
    if (mode == render::BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // The alpha channel always accumulates coverage the same way, so a saved frame's alpha
    // says how opaque each pixel is.
    switch (mode) {
        case render::BlendMode::Alpha:
            // Drawing alpha 0.5 over a stored 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case render::BlendMode::Premultiplied:
            // The source colour is taken as already multiplied by its alpha, so it is not scaled
            // again.
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case render::BlendMode::Additive:
            // Colours add up while the stored alpha stays as it was.
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case render::BlendMode::MultiplyDouble:
            // Sums to 2 * source * destination, so a source of 0.5 leaves the colour unchanged and
            // brighter values lighten it.
            glBlendFuncSeparate(GL_DST_COLOR, GL_SRC_COLOR, GL_ZERO, GL_ONE);
            break;
        case render::BlendMode::Opaque:
            break;
    }
}

void setCull(render::CullMode mode) {
    if (mode == render::CullMode::Off) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == render::CullMode::Back ? GL_BACK : GL_FRONT);
}

void setDepthFunc(render::DepthTest test) {
    glDepthFunc(test == render::DepthTest::Always ? GL_ALWAYS : GL_LEQUAL);
}

}  // namespace

void RenderState::reset() {
    setBlend(blend_);
    setCull(cull_);
    glDepthMask(depthWrite_ ? GL_TRUE : GL_FALSE);
    setDepthFunc(depthTest_);
    // Mirroring reverses the order in which a triangle's corners appear on screen, so the winding
    // flips and culling still removes the intended side.
    glFrontFace(mirrored_ ? GL_CCW : GL_CW);
    depthTestEnabled_ ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
}

void RenderState::apply(render::BlendMode blend, render::CullMode cull, bool depthWrite,
                        render::DepthTest depthTest) {
    if (blend != blend_) setBlend(blend_ = blend);
    if (cull != cull_) setCull(cull_ = cull);
    if (depthWrite != depthWrite_) glDepthMask((depthWrite_ = depthWrite) ? GL_TRUE : GL_FALSE);
    if (depthTest != depthTest_) setDepthFunc(depthTest_ = depthTest);
}

void RenderState::setMirrored(bool mirrored) {
    if (mirrored == mirrored_) return;
    mirrored_ = mirrored;
    glFrontFace(mirrored ? GL_CCW : GL_CW);
}

void RenderState::setDepthTestEnabled(bool enabled) {
    if (enabled == depthTestEnabled_) return;
    depthTestEnabled_ = enabled;
    // With the test off GL writes no depth either, whatever the depth mask says.
    enabled ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
}

void RenderState::clear(const Color* color, bool depth) {
    GLbitfield mask = 0;
    if (color) {
        glClearColor(color->r, color->g, color->b, color->a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // glClear obeys the depth mask, so it is opened for the clear; depthWrite_ keeps the
        // wanted value and the last line restores it from there.
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (mask) glClear(mask);
    if (depth && !depthWrite_) glDepthMask(GL_FALSE);
}

}  // namespace hw::gl
