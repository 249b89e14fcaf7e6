/*
 * Holds the process-wide shader list and answers lookups by name. The list is created on first use
 * and filled with the built-in descriptions, and Shader::add appends to it after checking the
 * name. Entries are not removed or moved, so the pointers and references handed out stay usable
 * while the registry exists. Lookups are linear scans for an exact name.
 */
#include "platform/render/shader.h"

#include <deque>
#include <stdexcept>

namespace hw::render {

namespace {

ShaderProperty floatProp(std::string name, float value) {
    return {std::move(name), ShaderPropertyType::Float, Vec4(value, 0, 0, 0)};
}
ShaderProperty colorProp(std::string name, Color c = Color::white()) {
    return {std::move(name), ShaderPropertyType::Color, c.toVec4()};
}
ShaderProperty textureProp(std::string name) {
    // All ones is opaque white, matching the default texture.
    return {std::move(name), ShaderPropertyType::Texture, Vec4(1)};
}

// Sets what the blended shaders share. Callers override single fields on the returned copy, and
// culling stays at Back unless they change it.
ShaderDesc transparent(std::string name, std::vector<ShaderProperty> properties) {
    ShaderDesc d;
    d.name = std::move(name);
    d.properties = std::move(properties);
    d.renderQueue = RenderQueue::kTransparent;
    d.blend = BlendMode::Alpha;
    d.depthWrite = false;
    return d;
}

// The order here becomes the order of Shader::all(). Some entries are copies of earlier ones, so a
// change made before the copy reaches both.
std::vector<ShaderDesc> builtinShaders() {
    std::vector<ShaderDesc> out;

    ShaderDesc standard;
    standard.name = "Standard";
    standard.properties = {colorProp("_Color"), textureProp("_MainTex"),
                           floatProp("_Glossiness", 0.5f)};
    standard.lit = true;
    out.push_back(standard);

    ShaderDesc unlitColor;
    unlitColor.name = "Unlit/Color";
    unlitColor.properties = {colorProp("_Color")};
    out.push_back(unlitColor);

    ShaderDesc unlitTexture;
    unlitTexture.name = "Unlit/Texture";
    unlitTexture.properties = {textureProp("_MainTex"), colorProp("_Color")};
    out.push_back(unlitTexture);

    out.push_back(transparent("Unlit/Transparent", {textureProp("_MainTex"), colorProp("_Color")}));

    ShaderDesc ui = transparent("UI/Default", {textureProp("_MainTex"), colorProp("_Color")});
    ui.cull = CullMode::Off;
    ui.depthTest = DepthTest::LessEqual;
    out.push_back(ui);

    ShaderDesc text = ui;
    text.name = "UI/Text";
    out.push_back(text);

    ShaderDesc window =
        transparent("hoverweb/Window",
                    // Defaults are the neutral slider position: _Alpha is the amount of
                    // transparency (0 = opaque); contrast and saturation are neutral at 1.33.
                    {textureProp("_MainTex"), colorProp("_Color"), floatProp("_Alpha", 0),
                     floatProp("_Hue", 0), floatProp("_Brightness", 0),
                     floatProp("_Contrast", 1.33f), floatProp("_Saturation", 1.33f)});
    window.cull = CullMode::Off;
    out.push_back(window);

    // The reticles are drawn over everything, at the distance their parameters say.
    ShaderDesc dot = transparent(
        "hoverweb/Reticle Dot",
        {colorProp("_Color"), floatProp("_Diameter", 0), floatProp("_DistanceInMeters", 10)});
    // Queue 4000 comes after the transparent 3000. The depth test alone would not be enough: the
    // dot writes no depth, so something drawn later could cover it.
    dot.renderQueue = RenderQueue::kOverlay;
    dot.depthTest = DepthTest::Always;
    dot.cull = CullMode::Off;
    out.push_back(dot);

    // Takes over the overlay queue, depth test and culling of the dot; only the name and the whole
    // property list are replaced.
    ShaderDesc ring = dot;
    ring.name = "hoverweb/Reticle Ring";
    ring.properties = {colorProp("_Color"), floatProp("_InnerDiameter", 0),
                       floatProp("_OuterDiameter", 0), floatProp("_DistanceInMeters", 10)};
    out.push_back(ring);

    // Drawn on a copy of the object's mesh: back faces pushed out along their normals.
    ShaderDesc outline = transparent(
        "hoverweb/Outline Only",
        {floatProp("_Outline", 0.005f), colorProp("_OutlineColor"), floatProp("_zDepthOffset", 0)});
    // Front faces of the enlarged copy would lie before the object and cover it, so only the back
    // faces are left to show around its edge.
    outline.cull = CullMode::Front;
    out.push_back(outline);

    out.push_back(
        transparent("hoverweb/Radial Cutout",
                    {textureProp("_MainTex"), colorProp("_Color"), floatProp("_Cutoff", 0)}));

    ShaderDesc lines = transparent("hoverweb/Vertex Color", {colorProp("_Color")});
    lines.cull = CullMode::Off;
    out.push_back(lines);

    ShaderDesc multiply = transparent("Particles/Multiply (Double)", {textureProp("_MainTex")});
    multiply.blend = BlendMode::MultiplyDouble;
    multiply.cull = CullMode::Off;
    out.push_back(multiply);

    return out;
}

struct Registry {
    // A deque does not relocate its elements when it grows at the end. A vector would, leaving
    // every Shader pointer handed out earlier dangling.
    std::deque<Shader> shaders;  // stable addresses

    Registry() {
        // The temporary list lives until the loop ends, so each description can be moved out of
        // it.
        for (ShaderDesc& d : builtinShaders()) shaders.emplace_back(std::move(d));
    }
    const Shader* find(std::string_view name) const {
        for (const Shader& s : shaders) {
            if (s.name() == name) return &s;
        }
        return nullptr;
    }
};

// A local static is built on the first call, so registrations in other files work whatever order
// static initialisation takes.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

const Shader* Shader::find(std::string_view name) {
    return registry().find(name);
}

// Both checks come before the move on the last line, while desc.name is still intact. A duplicate
// must be refused because find() returns the first match, so the second shader could never be
// found by name.
const Shader& Shader::add(ShaderDesc desc) {
    if (desc.name.empty()) throw std::invalid_argument("a shader needs a name");
    Registry& r = registry();
    if (r.find(desc.name)) {
        throw std::invalid_argument("shader \"" + desc.name + "\" is already registered");
    }
    return r.shaders.emplace_back(std::move(desc));
}

// The vector is a snapshot: shaders added later are missing from it, but its pointers remain
// valid.
std::vector<const Shader*> Shader::all() {
    std::vector<const Shader*> out;
    for (const Shader& s : registry().shaders) out.push_back(&s);
    return out;
}

// Null means undeclared, which is what hasProperty tests. The pointer refers into this shader's
// own description and must not outlive it.
const ShaderProperty* Shader::findProperty(std::string_view name) const {
    for (const ShaderProperty& p : desc_.properties) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace hw::render
