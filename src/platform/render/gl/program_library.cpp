#include "platform/render/gl/program_library.h"

#include "platform/engine/log.h"
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/material.h"

#include <epoxy/gl.h>

#include <array>
#include <stdexcept>

namespace hw::gl {

namespace {

struct ShaderFile {
    std::string_view shader;
    std::string_view file;
};

constexpr std::array kShaderFiles{
    ShaderFile{"Standard", "standard.glsl"},
    ShaderFile{"Unlit/Color", "unlit_color.glsl"},
    ShaderFile{"Unlit/Texture", "unlit_texture.glsl"},
    ShaderFile{"Unlit/Transparent", "unlit_texture.glsl"},
    ShaderFile{"UI/Default", "unlit_texture.glsl"},
    ShaderFile{"UI/Text", "text.glsl"},
    ShaderFile{"hoverweb/Window", "window.glsl"},
    ShaderFile{"hoverweb/Reticle Dot", "reticle_dot.glsl"},
    ShaderFile{"hoverweb/Reticle Ring", "reticle_ring.glsl"},
    ShaderFile{"hoverweb/Outline Only", "outline.glsl"},
    ShaderFile{"hoverweb/Radial Cutout", "radial_cutout.glsl"},
    ShaderFile{"hoverweb/Vertex Color", "vertex_color.glsl"},
    ShaderFile{"Particles/Multiply (Double)", "multiply_double.glsl"},
};

constexpr std::string_view kFallbackFile = "unlit_texture.glsl";
constexpr std::string_view kCommonFile = "common.glsl";

GlslSource sourceOf(std::string_view file) {
    for (const GlslSource& s : glslSources()) {
        if (s.file == file) return s;
    }
    throw GlslError("GLSL file \"" + std::string(file) + "\" is not built into the program");
}

}  // namespace

std::string_view ProgramLibrary::fileFor(std::string_view shaderName) {
    for (const ShaderFile& f : kShaderFiles) {
        if (f.shader == shaderName) return f.file;
    }
    return {};
}

const GlProgram& ProgramLibrary::byFile(std::string_view file) {
    auto it = programs_.find(file);
    if (it == programs_.end()) {
        auto program = std::make_unique<GlProgram>(
            std::string(file), std::vector{sourceOf(kCommonFile), sourceOf(file)});
        it = programs_.emplace(std::string(file), std::move(program)).first;
    }
    return *it->second;
}

const GlProgram& ProgramLibrary::forShader(const render::Shader& shader) {
    std::string_view file = fileFor(shader.name());
    if (file.empty()) {
        if (!warned_.contains(shader.name())) {
            warned_.emplace(shader.name(), true);
            Debug::logWarning("Shader \"" + shader.name() +
                              "\" has no GL program; it is drawn as \"Unlit/Texture\"");
        }
        file = kFallbackFile;
    }
    return byFile(file);
}

void ProgramLibrary::bindMaterial(const GlProgram& program, const render::Material& material,
                                  GpuCache& cache, const render::Texture* mainTexture,
                                  bool overrideMainTexture) {
    int unit = 0;
    for (const render::ShaderProperty& p : material.shader().properties()) {
        const int location = program.uniform(p.name);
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
                const render::Texture* texture = overrideMainTexture && p.name == "_MainTex"
                                                     ? mainTexture
                                                     : material.getTexture(p.name).get();
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(GL_TEXTURE_2D, cache.texture(texture));
                glUniform1i(location, unit);
                ++unit;
                break;
            }
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace hw::gl
