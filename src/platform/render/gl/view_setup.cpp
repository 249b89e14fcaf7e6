#include "platform/render/gl/view_setup.h"

#include "platform/render/gl/gl_program.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace hw::gl {

void setDrawUniforms(const GlProgram& program, const ViewSetup& view, const Mat4& model) {
    auto matrix = [&](const char* name, const Mat4& m) {
        if (int loc = program.uniform(name); loc >= 0) {
            glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
        }
    };
    auto vec3 = [&](const char* name, const Vec3& v) {
        if (int loc = program.uniform(name); loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
    };
    matrix("u_Model", model);
    matrix("u_View", view.view);
    matrix("u_Projection", view.projection);
    if (int loc = program.uniform("u_NormalMatrix"); loc >= 0) {
        // A flattened object (a zero scale) has no inverse; its normals keep the rotation.
        const glm::mat3 m(model);
        const glm::mat3 normal =
            std::abs(glm::determinant(m)) > 1e-12f ? glm::transpose(glm::inverse(m)) : m;
        glUniformMatrix3fv(loc, 1, GL_FALSE, glm::value_ptr(normal));
    }
    vec3("u_CameraPosition", view.cameraPosition);
    vec3("u_LightDirection", view.light.direction);
    vec3("u_LightColor", Vec3(view.light.color.r, view.light.color.g, view.light.color.b));
    vec3("u_AmbientColor", Vec3(view.light.ambient.r, view.light.ambient.g, view.light.ambient.b));
}

}  // namespace hw::gl
