#pragma once
// GlProgram: one linked GLSL program made of source files, with its uniforms looked up once.
//
// Each file holds both stages: the vertex stage is compiled with VERTEX defined, the fragment
// stage with FRAGMENT. Several files are joined in order (a shared file first, then the
// shader's own), and compile errors name the file and its own line numbers.
//
// Needs a current GL context; owned and used on the thread of that context.

#include "platform/render/gl/glsl_sources.h"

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
    GlProgram(std::string name, const std::vector<GlslSource>& sources);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    const std::string& name() const { return name_; }
    unsigned id() const { return id_; }
    void use() const;
    // Location of an active uniform, or -1 when the program has none of that name (or the
    // compiler removed it as unused).
    int uniform(std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    std::string name_;
    unsigned id_ = 0;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> uniforms_;
};

}  // namespace hw::gl
