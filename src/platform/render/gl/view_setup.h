#pragma once
// ViewSetup: what every draw of one camera's frame shares (matrices, camera position, the
// scene light), and the per-draw uniforms of common.glsl.

#include "platform/engine/math.h"

#include <vector>

namespace hw {
class Camera;
}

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
    // Pixels of the target this view draws into: x, y from the bottom left, width, height.
    glm::ivec4 viewport{0};
};

// The views one camera draws into a target of width x height: the whole target, or for a
// camera that draws stereo (camera.h) its left and its right eye, side by side.
std::vector<ViewSetup> viewsOf(const Camera& camera, int width, int height,
                               const SceneLight& light);

// Sets the matrices, camera and light uniforms of common.glsl for one draw.
void setDrawUniforms(const GlProgram& program, const ViewSetup& view, const Mat4& model);

}  // namespace hw::gl
