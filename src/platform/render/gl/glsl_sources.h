#pragma once
// The GLSL files of shaders/, built into the program (see embed_glsl.cmake).

#include <string_view>
#include <vector>

namespace hw::gl {

struct GlslSource {
    std::string_view file;  // "window.glsl"
    std::string_view text;
};

const std::vector<GlslSource>& glslSources();

}  // namespace hw::gl
