// "hoverweb/Window": the surfaces of a browser window (its page, panels and images) with the
// five appearance parameters of the window's settings panel. Defaults are the neutral slider
// position: _Alpha is the amount of transparency (0 = opaque); contrast and saturation are
// neutral at 1.33. A surface drawn fully opaque writes depth although the shader blends, so
// windows and controls behind it stay hidden whatever the back-to-front sort says about
// overlapping windows. Its GLSL is shaders/window.glsl.
#include "platform/render/shader.h"
#include "windows/glsl_sources.h"
#include "windows/register_module.h"

namespace hw::windows {
namespace {

using P = render::ShaderProperty;

}  // namespace

void registerWindowShader(io::Registry& registry) {
    render::Shader::add(
        {.name = "hoverweb/Window",
         .properties = {P::ofTexture("_MainTex"), P::ofColor("_Color"), P::ofFloat("_Alpha", 0),
                        P::ofFloat("_Hue", 0), P::ofFloat("_Brightness", 0),
                        P::ofFloat("_Contrast", 1.33f), P::ofFloat("_Saturation", 1.33f)},
         .renderQueue = render::RenderQueue::kTransparent,
         .blend = render::BlendMode::Alpha,
         .cull = render::CullMode::Off,
         .depthWrite = false,
         .transparencyProperty = "_Alpha",
         .program = glsl::kWindow});
}
}  // namespace hw::windows
