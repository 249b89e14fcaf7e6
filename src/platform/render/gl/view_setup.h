#pragma once
// ViewSetup: what every draw of one camera's frame shares (matrices, camera position, the
// scene light), and the per-draw uniforms of common.glsl.

#include "platform/engine/math.h"

#include <cstdint>
#include <vector>

namespace hw::render {
struct CameraView;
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
    // Names this view among all the renderer draws (0: none): a program's view uniforms stay
    // as they are while it keeps drawing the same view.
    std::uint64_t id = 0;
};

// The views one camera draws into a target of width x height: the whole target, or for a
// camera that draws stereo its left and its right eye, side by side.
std::vector<ViewSetup> viewsOf(const render::CameraView& camera, int width, int height,
                               const SceneLight& light);

// Where one object is drawn: its model matrix and the matrix that takes its normals to the
// world. Programs read them from vertex attributes (common.glsl's a_Model, a_NormalMatrix), per
// instance when one draw places many objects.
struct ObjectPlacement {
    Mat4 model{1};
    glm::mat3 normal{1};
};
inline constexpr int kModelAttribute = 5;         // the model matrix's four columns: 5 to 8
inline constexpr int kNormalMatrixAttribute = 9;  // the normal matrix's three: 9 to 11

ObjectPlacement placementOf(const Mat4& model);

// Sets the view's uniforms of common.glsl (matrices, camera, viewport, light).
void setViewUniforms(const GlProgram& program, const ViewSetup& view);
// Sets the placement of the next draws that do not place their objects per instance.
void setPlacement(const ObjectPlacement& placement);
// Both of the above, for one draw of one object.
void setDrawUniforms(const GlProgram& program, const ViewSetup& view, const Mat4& model);

}  // namespace hw::gl
