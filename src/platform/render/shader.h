#pragma once
// Shader: a named drawing program with the properties it declares, its render queue and its
// fixed render state. Materials read their defaults and hasProperty answers from here; the GL
// renderer implements one program per shader name.
//
// Our shaders (Shader::find by name):
//   "Standard"                    default lit: _Color, _MainTex, _Glossiness
//   "Unlit/Color"                 flat colour: _Color
//   "Unlit/Texture"               texture tinted by _Color: _MainTex, _Color
//   "Unlit/Transparent"           as Unlit/Texture, alpha blended
//   "UI/Default"                  UI images and raw images: _MainTex, _Color
//   "UI/Text"                     glyph atlas alpha times colour: _MainTex, _Color
//   "hoverweb/Window"             window surfaces, pages and UI images: _MainTex, _Color,
//                                 _Alpha, _Hue (degrees), _Brightness, _Contrast, _Saturation
//   "hoverweb/Reticle Dot"        gaze dot: _Color, _Diameter, _DistanceInMeters
//   "hoverweb/Reticle Ring"       gaze ring: _Color, _InnerDiameter, _OuterDiameter,
//                                 _DistanceInMeters
//   "hoverweb/Outline Only"       mesh outline: _Outline, _OutlineColor, _zDepthOffset
//   "hoverweb/Radial Cutout"      radial fill: _MainTex, _Color, _Cutoff
//   "hoverweb/Vertex Color"       lines and debug lines: vertex colours, _Color
//   "Particles/Multiply (Double)" multiplies what is behind by 2 x the vertex colour: _MainTex
// Vertex positions of the reticle meshes are templates that their shaders place; see the
// reticle components.
//
// Registry: process-wide, filled with the shaders above on first use; Shader::add registers
// more. Main thread only.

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

struct ShaderDesc {
    std::string name;
    std::vector<ShaderProperty> properties;
    int renderQueue = RenderQueue::kGeometry;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    DepthTest depthTest = DepthTest::LessEqual;
    bool lit = false;  // uses the scene's lights
};

class Shader {
public:
    // The shader of that name, or nullptr.
    static const Shader* find(std::string_view name);
    // Registers a shader; throws std::invalid_argument when the name is taken or empty.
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

    explicit Shader(ShaderDesc desc) : desc_(std::move(desc)) {}

private:
    ShaderDesc desc_;
};

}  // namespace hw::render
