#pragma once
// Shader: a named drawing program with the properties it declares, its render queue, its fixed
// render state and its GLSL source. Materials read their defaults and hasProperty answers from
// here; the GL renderer compiles the GLSL of whatever shader a material names.
//
// Shaders are added by the module that owns them, from its registration entry (see
// io/type_registry.h), with the GLSL embedded from the module's shaders/ folder
// (hoverweb_embed_glsl in cmake/modules.cmake, which writes "<module>/glsl_sources.h"):
//
//   #include "windows/glsl_sources.h"
//   void registerWindowShader(io::Registry& registry) {
//       render::Shader::add({
//       .name = "hoverweb/Window",
//       .properties = {ShaderProperty::ofTexture("_MainTex"), ShaderProperty::ofColor("_Color"),
//                      ShaderProperty::ofFloat("_Alpha", 0)},
//       .renderQueue = RenderQueue::kTransparent, .blend = BlendMode::Alpha,
//       .cull = CullMode::Off, .depthWrite = false, .transparencyProperty = "_Alpha",
//       .program = glsl::kWindow});
//   }
//
// The platform's own shaders ("Standard", "Unlit/Color", "Unlit/Texture", "Unlit/Transparent",
// "UI/Default", "UI/Text", "hoverweb/Vertex Color", "Particles/Multiply (Double)") are declared
// in platform_shaders.cpp; the application's live with their modules (the window shader in
// src/windows, the reticles, outline and radial cutout in src/gaze, the gizmo's handles and
// wireframe in src/gizmo).
//
// Library: process-wide, as the program's GLSL is: it starts with the platform's shaders, and
// Shader::add (each engine's module registration, tests at run time) adds more; adding the
// same shader again is a no-op, so every engine of a process can register its modules.
// Main thread only.

#include "platform/engine/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace hw::render {

// Render queues: lower draws earlier; queues above kAlphaTestLast draw back to front.
namespace RenderQueue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kAlphaTest = 2450;
inline constexpr int kAlphaTestLast = 2500;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
}  // namespace RenderQueue

enum class ShaderPropertyType { Float, Color, Vector, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    // Float in x; Color as (r, g, b, a); Vector as is. Textures: unset means the shader's
    // default texture, opaque white.
    Vec4 defaultValue{0};

    static ShaderProperty ofFloat(std::string name, float value) {
        return {std::move(name), ShaderPropertyType::Float, Vec4(value, 0, 0, 0)};
    }
    static ShaderProperty ofColor(std::string name, Color value = Color::white()) {
        return {std::move(name), ShaderPropertyType::Color, value.toVec4()};
    }
    static ShaderProperty ofVector(std::string name, Vec4 value = Vec4(0)) {
        return {std::move(name), ShaderPropertyType::Vector, value};
    }
    static ShaderProperty ofTexture(std::string name) {
        return {std::move(name), ShaderPropertyType::Texture, Vec4(1)};
    }
    bool operator==(const ShaderProperty&) const = default;
};

enum class BlendMode {
    Opaque,          // no blending
    Alpha,           // src × a + dst × (1 − a)
    Premultiplied,   // src + dst × (1 − a)
    Additive,        // src + dst
    MultiplyDouble,  // dst × src + src × dst: 2 × src × dst
};
enum class CullMode { Off, Back, Front };
enum class DepthTest { LessEqual, Always };

// A shader's GLSL: one file holding both stages (the GL renderer compiles it after its shared
// common.glsl, with VERTEX or FRAGMENT defined). `file` names it in compiler messages.
struct ShaderSource {
    std::string_view file;  // "windows/shaders/window.glsl"
    std::string_view text;
    bool operator==(const ShaderSource&) const = default;
};

struct ShaderDesc {
    std::string name;
    std::vector<ShaderProperty> properties;
    int renderQueue = RenderQueue::kGeometry;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    DepthTest depthTest = DepthTest::LessEqual;
    bool lit = false;  // uses the scene's lights
    // A blending shader that writes depth when drawn fully opaque: this float property (the
    // amount of transparency) at 0 or below and an opaque material colour. Objects behind such
    // a surface then stay hidden whatever the back-to-front sort says. Empty: never.
    std::string transparencyProperty;
    // Empty: drawn with the program of "Unlit/Texture" (the GL renderer warns once).
    ShaderSource program;
    // The vertex stage puts vertices elsewhere than the object's matrix puts its mesh (sized
    // and placed from material values, pushed out along normals, or moved in depth): the
    // renderer then never leaves the object out for lying outside the view.
    bool placesVertices = false;
    bool operator==(const ShaderDesc&) const = default;
};

class Shader {
public:
    // The shader of that name, or nullptr.
    static const Shader* find(std::string_view name);
    // Registers a shader. Adding one again with the same definition returns the one there
    // (every engine's registration of a module adds its shaders). Throws
    // std::invalid_argument when the name is taken by another definition or empty, or when
    // the transparency property is not one of its float properties.
    static const Shader& add(ShaderDesc desc);
    // Every registered shader, in registration order.
    static std::vector<const Shader*> all();

    const std::string& name() const { return desc_.name; }
    const std::vector<ShaderProperty>& properties() const { return desc_.properties; }
    const ShaderProperty* findProperty(std::string_view name) const;
    bool hasProperty(std::string_view name) const { return findProperty(name) != nullptr; }
    int renderQueue() const { return desc_.renderQueue; }
    BlendMode blend() const { return desc_.blend; }
    CullMode cull() const { return desc_.cull; }
    bool depthWrite() const { return desc_.depthWrite; }
    DepthTest depthTest() const { return desc_.depthTest; }
    bool lit() const { return desc_.lit; }
    const std::string& transparencyProperty() const { return desc_.transparencyProperty; }
    const ShaderSource& program() const { return desc_.program; }
    bool placesVertices() const { return desc_.placesVertices; }

    explicit Shader(ShaderDesc desc) : desc_(std::move(desc)) {}

private:
    ShaderDesc desc_;
};

}  // namespace hw::render
