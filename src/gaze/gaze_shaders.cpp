// The shaders and the sorting layer of the gaze pointer and its tools: the reticle dot and
// ring (drawn over everything at the distance their parameters give), the outline of a
// looked-at mesh and the radial fill of a gaze timer. Their GLSL is in shaders/.
#include "gaze/glsl_sources.h"
#include "gaze/register_module.h"
#include "platform/render/shader.h"
#include "platform/render/sorting_layers.h"

namespace hw::gaze {
namespace {

using render::BlendMode;
using render::CullMode;
using render::DepthTest;
using render::RenderQueue::kOverlay;
using render::RenderQueue::kTransparent;
using P = render::ShaderProperty;

// A dwell under way fills the reticles' ring in this colour (the browser's accent).
constexpr Color kDwellColor{0.16f, 0.45f, 0.9f, 1};

// The reticles place the vertices of their unit meshes from their diameters and distance,
// and draw over everything.
render::ShaderDesc reticle(std::string name, std::vector<P> properties,
                           render::ShaderSource program) {
    return {.name = std::move(name),
            .properties = std::move(properties),
            .renderQueue = kOverlay,
            .blend = BlendMode::Alpha,
            .cull = CullMode::Off,
            .depthWrite = false,
            .depthTest = DepthTest::Always,
            .program = program,
            .placesVertices = true};
}

}  // namespace

void registerGazeShaders(io::Registry& registry) {
    // The reticles' layer draws over the scene's ("Default").
    render::SortingLayers::declare("Reticle", 100);
    render::Shader::add(reticle(
        "hoverweb/Reticle Dot",
        {P::ofColor("_Color"), P::ofColor("_DwellColor", kDwellColor), P::ofFloat("_Diameter", 0),
         P::ofFloat("_DistanceInMeters", 10), P::ofFloat("_Dwell", 0)},
        glsl::kReticleDot));
    render::Shader::add(reticle("hoverweb/Reticle Ring",
                                {P::ofColor("_Color"), P::ofColor("_DwellColor", kDwellColor),
                                 P::ofFloat("_InnerDiameter", 0), P::ofFloat("_OuterDiameter", 0),
                                 P::ofFloat("_DistanceInMeters", 10), P::ofFloat("_Dwell", 0)},
                                glsl::kReticleRing));
    // Drawn on a copy of the object's mesh: back faces pushed out along their normals.
    render::Shader::add({.name = "hoverweb/Outline Only",
                         .properties = {P::ofFloat("_Outline", 0.005f), P::ofColor("_OutlineColor"),
                                        P::ofFloat("_zDepthOffset", 0)},
                         .renderQueue = kTransparent,
                         .blend = BlendMode::Alpha,
                         .cull = CullMode::Front,
                         .depthWrite = false,
                         .program = glsl::kOutline,
                         .placesVertices = true});
    render::Shader::add(
        {.name = "hoverweb/Radial Cutout",
         .properties = {P::ofTexture("_MainTex"), P::ofColor("_Color"), P::ofFloat("_Cutoff", 0)},
         .renderQueue = kTransparent,
         .blend = BlendMode::Alpha,
         .depthWrite = false,
         .program = glsl::kRadialCutout});
}
}  // namespace hw::gaze
