#pragma once
// A shader registered by the tests through the registration API, with the kinds of
// properties the application's shaders declare: a slider float with a neutral default, a
// transparency amount, an outline colour. Registered on first use.

#include "platform/render/shader.h"

namespace hw::render::test {

inline const Shader& appearanceShader() {
    using P = ShaderProperty;
    static const Shader& shader =
        Shader::add({.name = "Test/Appearance",
                     .properties = {P::ofTexture("_MainTex"), P::ofColor("_Color"),
                                    P::ofFloat("_Alpha", 0), P::ofFloat("_Hue", 0),
                                    P::ofFloat("_Contrast", 1.33f), P::ofFloat("_Outline", 0.005f),
                                    P::ofColor("_OutlineColor"), P::ofFloat("_zDepthOffset", 0)},
                     .renderQueue = RenderQueue::kOverlay,
                     .blend = BlendMode::Alpha,
                     .depthWrite = false,
                     .transparencyProperty = "_Alpha"});
    return shader;
}

}  // namespace hw::render::test
