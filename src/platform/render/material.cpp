/*
 * Resolves shader properties by name: a material's own values come first, then the shader's
 * defaults, then zero. Floats, colours and vectors share one list of four-component values, while
 * textures have their own list and no shader default.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <stdexcept>

namespace hw::render {

namespace {
template <class Pairs>
auto findByName(Pairs& pairs, std::string_view name) {
    return std::find_if(pairs.begin(), pairs.end(),
                        [name](const auto& p) { return p.first == name; });
}
}  // namespace

// Only the shader's address is kept, so the shader must outlive the material.
Material::Material(const Shader& shader) : shader_(&shader) {
    setName(shader.name());
}

std::unique_ptr<Material> Material::withShader(std::string_view shaderName) {
    const Shader* shader = Shader::find(shaderName);
    if (!shader) {
        throw std::invalid_argument("there is no shader named \"" + std::string(shaderName) + "\"");
    }
    return std::make_unique<Material>(*shader);
}

std::unique_ptr<Material> Material::instantiate(const Material& source) {
    auto copy = std::make_unique<Material>(*source.shader_);
    copy->setName(source.name() + " (Instance)");
    // Only values that were set are copied, so unset names in the copy still follow the shader's
    // defaults.
    copy->values_ = source.values_;
    copy->textures_ = source.textures_;
    copy->renderQueue_ = source.renderQueue_;
    return copy;
}

Vec4 Material::value(std::string_view name) const {
    if (auto it = findByName(values_, name); it != values_.end()) return it->second;
    if (const ShaderProperty* p = shader_->findProperty(name)) return p->defaultValue;
    return Vec4(0);
}

void Material::setValue(std::string_view name, const Vec4& v) {
    if (auto it = findByName(values_, name); it != values_.end()) {
        // Overwriting in place keeps the name's position, so the list stays in first-set order
        // without duplicates.
        it->second = v;
    } else {
        values_.emplace_back(std::string(name), v);
    }
}

Color Material::getColor(std::string_view name) const {
    const Vec4 v = value(name);
    // No type is recorded: after setFloat with 0.5, this reads (0.5, 0, 0, 0).
    return {v.x, v.y, v.z, v.w};
}

Ref<Texture> Material::getTexture(std::string_view name) const {
    auto it = findByName(textures_, name);
    return it == textures_.end() ? Ref<Texture>() : it->second;
}

void Material::setTexture(std::string_view name, Ref<Texture> texture) {
    if (auto it = findByName(textures_, name); it != textures_.end()) {
        it->second = std::move(texture);
    } else {
        textures_.emplace_back(std::string(name), std::move(texture));
    }
}

}  // namespace hw::render
