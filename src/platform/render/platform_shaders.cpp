/*
 * Builds a fresh list of shader descriptions and returns it by value; nothing is registered here.
 * Each entry joins declared properties and fixed render state to an embedded GLSL program, and
 * several entries share one program and differ only in state. Opaque entries rely on the
 * ShaderDesc defaults, while blended ones start from transparent() and then override single
 * fields.
 */
#include "platform/render/platform_shaders.h"

#include "platform/render/glsl_sources.h"

namespace hw::render {

namespace {

// Depth is still tested, by the default LessEqual, so opaque objects in front hide the surface. It
// is not written, or a blended surface drawn first could hide another one behind it.
ShaderDesc transparent(std::string name, std::vector<ShaderProperty> properties,
                       ShaderSource program) {
    return {.name = std::move(name),
            .properties = std::move(properties),
            .renderQueue = RenderQueue::kTransparent,
            .blend = BlendMode::Alpha,
            .depthWrite = false,
            .program = program};
}

}  // namespace

std::vector<ShaderDesc> platformShaders() {
    using P = ShaderProperty;
    std::vector<ShaderDesc> out;
    out.push_back({.name = "Standard",
                   .properties = {P::ofColor("_Color"), P::ofTexture("_MainTex"),
                                  P::ofFloat("_Glossiness", 0.5f)},
                   .lit = true,
                   .program = glsl::kStandard});
    out.push_back({.name = "Unlit/Color",
                   .properties = {P::ofColor("_Color")},
                   .program = glsl::kUnlitColor});
    out.push_back({.name = "Unlit/Texture",
                   .properties = {P::ofTexture("_MainTex"), P::ofColor("_Color")},
                   .program = glsl::kUnlitTexture});
    out.push_back(transparent("Unlit/Transparent", {P::ofTexture("_MainTex"), P::ofColor("_Color")},
                              glsl::kUnlitTexture));

    ShaderDesc ui = transparent("UI/Default", {P::ofTexture("_MainTex"), P::ofColor("_Color")},
                                glsl::kUnlitTexture);
    ui.cull = CullMode::Off;
    out.push_back(ui);
    // Copied after the culling change, so text too is visible from both sides.
    ShaderDesc text = ui;
    text.name = "UI/Text";
    text.program = glsl::kText;
    out.push_back(text);

    ShaderDesc lines =
        transparent("hoverweb/Vertex Color", {P::ofColor("_Color")}, glsl::kVertexColor);
    lines.cull = CullMode::Off;
    out.push_back(lines);

    ShaderDesc multiply = transparent("Particles/Multiply (Double)", {P::ofTexture("_MainTex")},
                                      glsl::kMultiplyDouble);
    // Replaces only the blend of the helper. The result is 2 × src × dst, so a source of 0.5
    // leaves the background as it was.
    multiply.blend = BlendMode::MultiplyDouble;
    multiply.cull = CullMode::Off;
    out.push_back(multiply);
    return out;
}

}  // namespace hw::render
