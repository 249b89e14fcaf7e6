#pragma once
// Material: a shader and the values of its properties (floats, colours, vectors, textures),
// plus a render-queue override.
//
// Values are kept by property name. A value may be set for a name the shader does not
// declare (it is kept and read back, the shader ignores it), but hasProperty answers only
// from the shader's declared properties. Reading a declared property that was never set gives
// the shader's default; reading an unknown one gives zero (or no texture).
//
// Ownership: material assets belong to the asset store; instances made by
// Material::instantiate (a renderer's own material) belong to whoever asked for them.
// Main thread only.

#include "platform/engine/asset.h"
#include "platform/engine/math.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hw::render {

class Material : public Asset {
public:
    // Named after the shader.
    explicit Material(const Shader& shader);
    // A material of the named shader; throws std::invalid_argument for an unknown name.
    static std::unique_ptr<Material> withShader(std::string_view shaderName);
    // A copy of every value, named "<source name> (Instance)".
    static std::unique_ptr<Material> instantiate(const Material& source);

    const Shader& shader() const { return *shader_; }
    // Values are kept; the new shader's defaults apply to names it declares and that were
    // never set.
    void setShader(const Shader& shader) { shader_ = &shader; }

    bool hasProperty(std::string_view name) const { return shader_->hasProperty(name); }

    float getFloat(std::string_view name) const { return value(name).x; }
    void setFloat(std::string_view name, float v) { setValue(name, Vec4(v, 0, 0, 0)); }
    Color getColor(std::string_view name) const;
    void setColor(std::string_view name, const Color& c) { setValue(name, c.toVec4()); }
    Vec4 getVector(std::string_view name) const { return value(name); }
    void setVector(std::string_view name, const Vec4& v) { setValue(name, v); }
    Ref<Texture> getTexture(std::string_view name) const;
    void setTexture(std::string_view name, Ref<Texture> texture);

    // The main colour ("_Color") and main texture ("_MainTex").
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }
    Ref<Texture> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(Ref<Texture> t) { setTexture("_MainTex", std::move(t)); }

    // -1 (the default) uses the shader's queue.
    int renderQueueOverride() const { return renderQueue_; }
    void setRenderQueue(int queue) { renderQueue_ = queue < 0 ? -1 : queue; }
    int renderQueue() const { return renderQueue_ < 0 ? shader_->renderQueue() : renderQueue_; }

    // The values set so far, in the order they were first set (for the renderer and dumps).
    const std::vector<std::pair<std::string, Vec4>>& values() const { return values_; }
    const std::vector<std::pair<std::string, Ref<Texture>>>& textures() const { return textures_; }

private:
    Vec4 value(std::string_view name) const;
    void setValue(std::string_view name, const Vec4& v);

    const Shader* shader_;
    std::vector<std::pair<std::string, Vec4>> values_;
    std::vector<std::pair<std::string, Ref<Texture>>> textures_;
    int renderQueue_ = -1;
};

}  // namespace hw::render
