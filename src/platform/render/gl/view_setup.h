#pragma once
// ViewSetup: what every draw of one camera's frame shares (matrices, camera position, the
// scene light), and the per-draw uniforms of common.glsl.

#include "platform/engine/math.h"

namespace hw::gl {

class GlProgram;

struct SceneLight {
    Vec3 direction{0, -1, 0};  // the direction the light travels, unit length
    Color color = Color::white();
    Color ambient{0.4f, 0.4f, 0.4f, 1};
};

struct ViewSetup {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 cameraPosition{0};
    SceneLight light;
};

// Sets the matrices, camera and light uniforms of common.glsl for one draw.
void setDrawUniforms(const GlProgram& program, const ViewSetup& view, const Mat4& model);

}  // namespace hw::gl
