/*
 * Programs are compiled on demand and kept by source file, and a material's values are copied into
 * the uniforms of one of them. Every route to a program ends in forSource, whether it starts from
 * a shader, the fallback or the bulk compile at startup, so that function alone fills the map.
 * Binding is separate and keeps no state here: it walks the shader's declared properties and
 * writes those the program has.
 */
#include "platform/render/gl/program_library.h"

#include "platform/engine/log.h"
#include "platform/render/gl/glsl_sources.h"
#include "platform/render/gl/internal/gpu_cache.h"
#include "platform/render/material.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <vector>

namespace hw::gl {

namespace {
constexpr std::string_view kFallbackShader = "Unlit/Texture";
}  // namespace

const GlProgram& ProgramLibrary::forSource(const render::ShaderSource& source) {
    auto it = programs_.find(source.file);
    if (it == programs_.end()) {
        // The program is built before it enters the map, so a GlslError leaves no entry behind and
        // the next request compiles again.
        auto program = std::make_unique<GlProgram>(std::string(source.file),
                                                   std::vector{glsl::kCommon, source});
        it = programs_.emplace(std::string(source.file), std::move(program)).first;
    }
    return *it->second;
}

int ProgramLibrary::compileAll(std::initializer_list<render::ShaderSource> extra) {
    std::vector<render::ShaderSource> sources(extra);
    for (const render::Shader* shader : render::Shader::all()) {
        if (!shader->program().text.empty()) sources.push_back(shader->program());
    }
    int compiled = 0;
    for (const render::ShaderSource& source : sources) {
        // Also skips a file listed twice, since the first pass has stored it by then; the count
        // covers only programs newly added.
        if (programs_.contains(source.file)) continue;
        try {
            forSource(source);
            ++compiled;
        } catch (const GlslError&) {
            // Reported where the program is first drawn with, as before.
        }
    }
    return compiled;
}

const GlProgram& ProgramLibrary::forShader(const render::Shader& shader) {
    if (!shader.program().text.empty()) return forSource(shader.program());
    if (noGlsl_.first(shader.name())) {
        Debug::logWarning("Shader \"" + shader.name() + "\" has no GLSL; it is drawn as \"" +
                          std::string(kFallbackShader) + "\"");
    }
    // Goes straight to forSource, so the fallback shader never falls back in turn.
    return forSource(render::Shader::find(kFallbackShader)->program());
}

// glUniform calls write to the program in use, so `program` has to be current before this is
// called.
void ProgramLibrary::bindMaterial(const GlProgram& program, const render::Material& material,
                                  GpuCache& cache, const render::Texture* mainTexture,
                                  bool overrideMainTexture, unsigned mainTextureName) {
    int unit = 0;
    for (const render::ShaderProperty& p : material.shader().properties()) {
        const int location = program.uniform(p.name);
        // A negative location means the program does not use the property; skipping it here also
        // keeps it from taking a texture unit.
        if (location < 0) continue;
        switch (p.type) {
            case render::ShaderPropertyType::Float:
                glUniform1f(location, material.getFloat(p.name));
                break;
            case render::ShaderPropertyType::Color:
            case render::ShaderPropertyType::Vector: {
                const Vec4 v = material.getVector(p.name);
                glUniform4f(location, v.x, v.y, v.z, v.w);
                break;
            }
            case render::ShaderPropertyType::Texture: {
                // The flag decides, not the pointer: with it set, a null mainTexture goes to the
                // cache instead of the material's own texture.
                const render::Texture* texture = overrideMainTexture && p.name == "_MainTex"
                                                     ? mainTexture
                                                     : material.getTexture(p.name).get();
                const bool named =
                    overrideMainTexture && p.name == "_MainTex" && mainTextureName != 0;
                // The unit is selected before cache.texture runs, because an upload in there binds
                // and unbinds on the active unit and would otherwise disturb a texture bound for
                // an earlier property.
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(GL_TEXTURE_2D, named ? mainTextureName : cache.texture(texture));
                glUniform1i(location, unit);
                ++unit;
                break;
            }
        }
    }
    // Later code that binds a texture without choosing a unit works on unit 0.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace hw::gl
