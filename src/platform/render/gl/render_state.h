#pragma once
// RenderState: the fixed-function state of a shader (blending, culling, depth) applied to GL,
// skipping calls that would change nothing.
//
// Front faces: a triangle faces the side from which it looks clockwise (see mesh.h), so the
// front face is GL_CW; a mirrored model matrix (negative determinant) turns it around.

#include "platform/render/shader.h"

namespace hw {

class RenderState {
public:
    // Sets everything once, so the cache knows GL's state.
    void reset();
    void apply(BlendMode blend, CullMode cull, bool depthWrite, DepthTest depthTest);
    void apply(const Shader& shader) {
        apply(shader.blend(), shader.cull(), shader.depthWrite(), shader.depthTest());
    }
    void setMirrored(bool mirrored);
    void setDepthTestEnabled(bool enabled);
    // Clears colour (when given) and depth (when asked) whatever the current write masks.
    void clear(const Color* color, bool depth);

private:
    BlendMode blend_ = BlendMode::Opaque;
    CullMode cull_ = CullMode::Back;
    bool depthWrite_ = true;
    DepthTest depthTest_ = DepthTest::LessEqual;
    bool mirrored_ = false;
    bool depthTestEnabled_ = true;
};

}  // namespace hw
