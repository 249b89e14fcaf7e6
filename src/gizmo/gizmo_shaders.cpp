// The shaders of the transform gizmo: its handles, drawn over the scene in their own depth
// order (opaque, and translucent for the view ring and the middle scale cube), and the
// wireframe of a selected object, one mesh per object. Their GLSL is in shaders/.
#include "gizmo/gizmo_shaders.h"

#include "gizmo/glsl_sources.h"
#include "gizmo/register_module.h"
#include "platform/render/shader.h"

namespace hw::gizmo {
namespace {

using render::BlendMode;
using render::CullMode;
using render::RenderQueue::kGeometry;
using render::RenderQueue::kTransparent;
using P = render::ShaderProperty;

}  // namespace

void registerGizmoShaders(io::Registry& registry) {
    render::Shader::add({.name = kHandleShader,
                         .properties = {P::ofColor("_Color")},
                         .renderQueue = kGeometry,
                         .program = glsl::kHandle,
                         .placesVertices = true});
    render::Shader::add({.name = kTranslucentHandleShader,
                         .properties = {P::ofColor("_Color")},
                         .renderQueue = kTransparent,
                         .blend = BlendMode::Alpha,
                         .cull = CullMode::Off,
                         .depthWrite = false,
                         .program = glsl::kHandle,
                         .placesVertices = true});
    render::Shader::add({.name = kWireframeShader,
                         .renderQueue = kTransparent,
                         .blend = BlendMode::MultiplyDouble,
                         .cull = CullMode::Off,
                         .depthWrite = false,
                         .program = glsl::kWire});
}
}  // namespace hw::gizmo
