/*
 * Keeps the process-wide list of shaders and answers lookups in it by name. The list is created on
 * first use with the platform's shaders in it, and Shader::add appends to it after checking the
 * description and the name. Nothing is removed, so a Shader pointer or reference handed out stays
 * good while the list grows.
 */
#include "platform/render/shader.h"

#include "platform/render/platform_shaders.h"

#include <deque>
#include <stdexcept>

namespace hw::render {

namespace {

void check(const ShaderDesc& desc) {
    if (desc.name.empty()) throw std::invalid_argument("a shader needs a name");
    // An empty name means the shader has no such property, which is allowed.
    if (desc.transparencyProperty.empty()) return;
    for (const ShaderProperty& p : desc.properties) {
        if (p.name == desc.transparencyProperty && p.type == ShaderPropertyType::Float) return;
    }
    throw std::invalid_argument("shader \"" + desc.name + "\": its transparency property \"" +
                                desc.transparencyProperty + "\" is not one of its floats");
}

struct Registry {
    // Appending to a deque leaves references to its elements valid; a vector would move the
    // shaders when it grows.
    std::deque<Shader> shaders;  // stable addresses

    Registry() {
        for (ShaderDesc& d : platformShaders()) shaders.emplace_back(std::move(d));
    }
    const Shader* find(std::string_view name) const {
        for (const Shader& s : shaders) {
            if (s.name() == name) return &s;
        }
        return nullptr;
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

const Shader* Shader::find(std::string_view name) {
    return registry().find(name);
}

const Shader& Shader::add(ShaderDesc desc) {
    check(desc);
    Registry& r = registry();
    if (const Shader* there = r.find(desc.name)) {
        // Compares the whole description, GLSL text included, so the same name with one changed
        // default is an error, not a silent replacement.
        if (there->desc_ == desc) return *there;
        throw std::invalid_argument("shader \"" + desc.name + "\" is already registered");
    }
    return r.shaders.emplace_back(std::move(desc));
}

std::vector<const Shader*> Shader::all() {
    std::vector<const Shader*> out;
    for (const Shader& s : registry().shaders) out.push_back(&s);
    return out;
}

const ShaderProperty* Shader::findProperty(std::string_view name) const {
    for (const ShaderProperty& p : desc_.properties) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace hw::render
