/*
 * Builds a GLSL program from several source files and keeps its uniform locations in a map. The
 * constructor compiles the same joined text twice, once per stage, links the two shaders, then
 * asks GL for the active uniforms. A failure at either step turns the driver's log into file names
 * and line numbers and throws GlslError, with the GL objects made so far deleted first. After
 * that, use and uniform only read what the constructor stored.
 */
#include "platform/render/gl/gl_program.h"

#include <epoxy/gl.h>

#include <cstring>
#include <regex>
#include <sstream>

namespace hw::gl {

namespace {

// Lines of source i are numbered from i * kLineBlock + 1, so a compiler message names the
// file and its own line even where the driver ignores #line's source-string number (Mesa).
constexpr long kLineBlock = 100000;

std::string joinSources(const std::vector<GlslSource>& sources, const char* stage) {
    // GLSL wants #version ahead of everything else but comments and blank space, so it is written
    // here, before the stage's define and the sources.
    std::string text = "#version 330 core\n#define ";
    text += stage;
    text += "\n";
    for (std::size_t i = 0; i < sources.size(); ++i) {
        text +=
            "#line " + std::to_string(long(i) * kLineBlock + 1) + " " + std::to_string(i) + "\n";
        text += sources[i].text;
        text += "\n";
    }
    return text;
}

// Rewrites Mesa's "0:100012(7): error: ..." (and NVIDIA's "0(100012) : error ...") into
// "window.glsl:12: error: ...".
std::string nameFiles(const std::string& log, const std::vector<GlslSource>& sources) {
    static const std::regex mesa(R"(^(\d+):(\d+)\(\d+\):\s*)");
    static const std::regex nvidia(R"(^(\d+)\((\d+)\)\s*:\s*)");
    std::istringstream in(log);
    std::string out, line;
    while (std::getline(in, line)) {
        std::smatch m;
        // Lines that match neither form, such as a driver's summary, pass through unchanged.
        if (std::regex_search(line, m, mesa) || std::regex_search(line, m, nvidia)) {
            const long number = std::stol(m[2].str());
            const std::size_t index = std::size_t(number / kLineBlock);
            const std::string file =
                index < sources.size() ? std::string(sources[index].file) : "?";
            line = file + ":" + std::to_string(number % kLineBlock) + ": " + m.suffix().str();
        }
        if (!line.empty()) out += "  " + line + "\n";
    }
    return out;
}

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null and is 0 when there is no log; one zero byte
    // then still gives a valid empty string.
    std::string log(std::size_t(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

// The caller owns the returned shader and must delete it; on failure it is deleted here, once its
// log has been read.
GLuint compile(const std::string& program, const std::vector<GlslSource>& sources, GLenum type) {
    const bool vertex = type == GL_VERTEX_SHADER;
    const std::string text = joinSources(sources, vertex ? "VERTEX" : "FRAGMENT");
    const GLuint shader = glCreateShader(type);
    const char* ptr = text.c_str();
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = nameFiles(infoLog(shader, false), sources);
        glDeleteShader(shader);
        throw GlslError("GLSL program \"" + program + "\": the " +
                        (vertex ? "vertex" : "fragment") + " stage does not compile:\n" + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string name, const std::vector<GlslSource>& sources)
    : name_(std::move(name)) {
    const GLuint vs = compile(name_, sources, GL_VERTEX_SHADER);
    GLuint fs = 0;
    try {
        fs = compile(name_, sources, GL_FRAGMENT_SHADER);
    } catch (...) {
        // The vertex shader is a bare GL name that no destructor frees, so it must be deleted
        // before the error passes on.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = nameFiles(infoLog(id_, true), sources);
        // The destructor does not run for an object whose constructor throws, so the program is
        // deleted here.
        glDeleteProgram(id_);
        throw GlslError("GLSL program \"" + name_ + "\" does not link:\n" + log);
    }

    GLint count = 0, maxLength = 0;
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(id_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    // maxLength includes the closing null, so one buffer fits every name in turn; `length` leaves
    // the null out.
    std::string buffer(std::size_t(std::max(maxLength, 1)), '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id_, GLuint(i), maxLength, &length, &size, &type, buffer.data());
        std::string uniformName(buffer.data(), std::size_t(length));
        // Arrays report "name[0]"; they are looked up by their plain name.
        if (auto bracket = uniformName.find('['); bracket != std::string::npos) {
            uniformName.resize(bracket);
        }
        uniforms_[uniformName] = glGetUniformLocation(id_, uniformName.c_str());
    }
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

void GlProgram::use() const {
    glUseProgram(id_);
}

int GlProgram::uniform(std::string_view name) const {
    // Hash and std::equal_to<> accept a string_view, so the lookup builds no std::string. GL's
    // glUniform calls ignore location -1, so callers can pass the result on unchecked.
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? -1 : it->second;
}

}  // namespace hw::gl
