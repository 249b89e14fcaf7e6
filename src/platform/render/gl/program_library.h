#pragma once
// ProgramLibrary: the GLSL program of every shader, compiled from the source the shader was
// registered with (after the shared common.glsl), and how a material's values reach its
// program's uniforms. The renderer compiles every registered shader's program when it starts
// (compileAll), so no frame of the running application waits for the driver's compiler (which
// takes tens of milliseconds a program on a software rasteriser); a shader registered later
// is compiled on first use.
//
// The uniforms of a program carry the names of the shader's declared properties ("_Color",
// "_Hue", "_MainTex"), so binding a material walks the shader's properties and sets each one
// the program uses. A shader registered without GLSL is drawn with the program of
// "Unlit/Texture", with a warning the first time. Programs are kept by source file, so shaders
// that share a file share one program.
//
// Needs a current GL context; used on that context's thread.

#include "platform/engine/log.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/shader.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace hw::render {
class Material;
class Texture;
}  // namespace hw::render

namespace hw::gl {

class GpuCache;

class ProgramLibrary {
public:
    // The program for a shader; throws GlslError when its source does not compile.
    const GlProgram& forShader(const render::Shader& shader);
    // The program of one GLSL file (the renderer's own, such as the sky).
    const GlProgram& forSource(const render::ShaderSource& source);
    // Compiles the programs of every registered shader and of `extra` that are not compiled
    // yet. One that does not compile is left for its first use, which throws as usual.
    // Returns the programs it compiled.
    int compileAll(std::initializer_list<render::ShaderSource> extra = {});

    // Sets every declared property of the material's shader that `program` uses; textures
    // take units from 0 upwards. `mainTexture` (when given) replaces the material's _MainTex
    // (UI images and raw images draw their own texture with the material's other values);
    // a GL texture name in `mainTextureName` replaces it in turn (a glyph atlas page).
    static void bindMaterial(const GlProgram& program, const render::Material& material,
                             GpuCache& cache, const render::Texture* mainTexture = nullptr,
                             bool overrideMainTexture = false, unsigned mainTextureName = 0);

private:
    std::map<std::string, std::unique_ptr<GlProgram>, std::less<>> programs_;  // by file
    LogOnceEach noGlsl_;  // shaders drawn as the fallback, by name
};

}  // namespace hw::gl
