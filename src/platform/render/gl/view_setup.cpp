/*
 * Turns a camera into the views to draw and uploads what the shaders need for them. viewsOf makes
 * one view, or two for stereo; setViewUniforms sends a view to a program, and setPlacement sends
 * one object's matrices as vertex attributes. The views come back with id 0, so uploads are
 * skipped only after a caller gives them an id.
 */
#include "platform/render/gl/view_setup.h"

#include "platform/render/gl/gl_program.h"
#include "platform/render/render_items.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace hw::gl {

namespace {
// Left-handed, with clip depth from -1 to 1; a height of 0 counts as 1 to avoid dividing by zero.
Mat4 projectionFor(const render::CameraView& camera, int width, int height) {
    return glm::perspectiveLH_NO(camera.fieldOfView * math::kDeg2Rad,
                                 float(width) / float(std::max(height, 1)), camera.nearClip,
                                 camera.farClip);
}
}  // namespace

std::vector<ViewSetup> viewsOf(const render::CameraView& camera, int width, int height,
                               const SceneLight& light) {
    ViewSetup whole;
    whole.view = camera.view;
    whole.projection = projectionFor(camera, width, height);
    whole.cameraPosition = camera.position;
    whole.light = light;
    whole.viewport = {0, 0, width, height};
    if (!camera.stereo) return {whole};
    // Each eye gets half the target and the eye texture's own aspect.
    const int half = std::max(width / 2, 1);
    std::vector<ViewSetup> eyes;
    for (const int eye : {0, 1}) {
        ViewSetup v = whole;
        v.view = camera.eyeViews[eye];
        v.projection = projectionFor(camera, camera.eyePixels.x, camera.eyePixels.y);
        // The last column of the inverted view matrix is the eye's world position.
        v.cameraPosition = Vec3(glm::inverse(v.view)[3]);
        // The right eye is aligned to the right edge: at width 1001 the eyes cover 0 to 499 and
        // 501 to 1000.
        v.viewport = {eye == 0 ? 0 : width - half, 0, half, height};
        eyes.push_back(v);
    }
    return eyes;
}

ObjectPlacement placementOf(const Mat4& model) {
    ObjectPlacement p;
    p.model = model;
    // A flattened object (a zero scale) has no inverse; its normals keep the rotation.
    const glm::mat3 m(model);
    // The inverse transpose keeps normals perpendicular under uneven scale: scale (2, 1, 1)
    // multiplies a normal's x by 0.5, so lengths change.
    p.normal = std::abs(glm::determinant(m)) > 1e-12f ? glm::transpose(glm::inverse(m)) : m;
    return p;
}

void setViewUniforms(const GlProgram& program, const ViewSetup& view) {
    // The program must be current, since glUniform calls write to the current one. A view whose
    // contents change needs a new id, or the old values stay.
    if (view.id != 0 && program.viewId() == view.id) return;
    program.setViewId(view.id);
    auto vec3 = [&](const char* name, const Vec3& v) {
        if (int loc = program.uniform(name); loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
    };
    if (int loc = program.uniform("u_View"); loc >= 0)
        glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(view.view));
    if (int loc = program.uniform("u_Projection"); loc >= 0)
        glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(view.projection));
    vec3("u_CameraPosition", view.cameraPosition);
    if (int loc = program.uniform("u_ViewportSize"); loc >= 0)
        glUniform2f(loc, float(view.viewport[2]), float(view.viewport[3]));
    vec3("u_LightDirection", view.light.direction);
    vec3("u_LightColor", Vec3(view.light.color.r, view.light.color.g, view.light.color.b));
    vec3("u_AmbientColor", Vec3(view.light.ambient.r, view.light.ambient.g, view.light.ambient.b));
}

void setPlacement(const ObjectPlacement& placement) {
    for (int c = 0; c < 4; ++c) {
        // Sets the constant attribute value, which draws use while no array is enabled for that
        // attribute.
        glVertexAttrib4fv(GLuint(kModelAttribute + c), glm::value_ptr(placement.model[c]));
    }
    for (int c = 0; c < 3; ++c) {
        glVertexAttrib3fv(GLuint(kNormalMatrixAttribute + c), glm::value_ptr(placement.normal[c]));
    }
}

void setDrawUniforms(const GlProgram& program, const ViewSetup& view, const Mat4& model) {
    setViewUniforms(program, view);
    setPlacement(placementOf(model));
}

}  // namespace hw::gl
