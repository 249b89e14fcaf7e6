#pragma once
// ProgramLibrary: the GLSL program of every shader name, compiled on first use, and how a
// material's values reach its program's uniforms.
//
// The uniforms of a program carry the names of the shader's declared properties ("_Color",
// "_Hue", "_MainTex"), so binding a material walks the shader's properties and sets each one
// the program uses. A shader name without a program of its own (one registered at run time
// by Shader::add) is drawn with the unlit texture program, with a warning the first time.
//
// Needs a current GL context; used on that context's thread.

#include "platform/render/gl/gl_program.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace hw::render {
class Material;
class Shader;
class Texture;
}  // namespace hw::render

namespace hw::gl {

class GpuCache;

class ProgramLibrary {
public:
    // The program for a shader; throws GlslError when its source does not compile.
    const GlProgram& forShader(const render::Shader& shader);
    // An internal program by file name ("skybox.glsl").
    const GlProgram& byFile(std::string_view file);
    // The GLSL file that implements a shader name, or "" when there is none.
    static std::string_view fileFor(std::string_view shaderName);

    // Sets every declared property of the material's shader that `program` uses; textures
    // take units from 0 upwards. `mainTexture` (when given) replaces the material's _MainTex
    // (UI images and raw images draw their own texture with the material's other values).
    static void bindMaterial(const GlProgram& program, const render::Material& material,
                             GpuCache& cache, const render::Texture* mainTexture = nullptr,
                             bool overrideMainTexture = false);

private:
    std::map<std::string, std::unique_ptr<GlProgram>, std::less<>> programs_;  // by file
    std::map<std::string, bool, std::less<>> warned_;
};

}  // namespace hw::gl
