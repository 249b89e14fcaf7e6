#pragma once
// RenderState: the fixed-function state of a shader (blending, culling, depth) applied to GL,
// skipping calls that would change nothing.
//
// Front faces: a triangle faces the side from which it looks clockwise (see mesh.h), so the
// front face is GL_CW; a mirrored model matrix (negative determinant) turns it around.

#include "platform/render/shader.h"

namespace hw::gl {

class RenderState {
public:
    // Sets everything once, so the cache knows GL's state.
    void reset();
    void apply(render::BlendMode blend, render::CullMode cull, bool depthWrite,
               render::DepthTest depthTest);
    void apply(const render::Shader& shader) {
        apply(shader.blend(), shader.cull(), shader.depthWrite(), shader.depthTest());
    }
    void setMirrored(bool mirrored);
    void setDepthTestEnabled(bool enabled);
    // Clears colour (when given) and depth (when asked) whatever the current write masks.
    void clear(const Color* color, bool depth);

private:
    render::BlendMode blend_ = render::BlendMode::Opaque;
    render::CullMode cull_ = render::CullMode::Back;
    bool depthWrite_ = true;
    render::DepthTest depthTest_ = render::DepthTest::LessEqual;
    bool mirrored_ = false;
    bool depthTestEnabled_ = true;
};

}  // namespace hw::gl
