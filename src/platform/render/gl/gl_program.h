#pragma once
// GlProgram: one linked GLSL program made of source files, with its uniforms looked up once.
//
// Each file holds both stages: the vertex stage is compiled with VERTEX defined, the fragment
// stage with FRAGMENT. Several files are joined in order (a shared file first, then the
// shader's own), and compile errors name the file and its own line numbers.
//
// Needs a current GL context; owned and used on the thread of that context.

#include "platform/render/shader.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hw::gl {

class GlslError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GlProgram {
public:
    // Compiles and links; throws GlslError naming the program, the stage, and each error
    // as "file:line: message".
    GlProgram(std::string name, const std::vector<render::ShaderSource>& sources);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    const std::string& name() const { return name_; }
    unsigned id() const { return id_; }
    void use() const;
    // Location of an active uniform, or -1 when the program has none of that name (or the
    // compiler removed it as unused).
    int uniform(std::string_view name) const;
    // The view whose uniforms the program holds (ViewSetup::id; 0: not known).
    std::uint64_t viewId() const { return viewId_; }
    void setViewId(std::uint64_t id) const { viewId_ = id; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    std::string name_;
    unsigned id_ = 0;
    mutable std::uint64_t viewId_ = 0;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> uniforms_;
};

}  // namespace hw::gl
