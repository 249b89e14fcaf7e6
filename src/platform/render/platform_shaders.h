#pragma once
// The platform's own shaders, with which the shader registry starts (see shader.h): default
// lit, unlit colour and texture, UI images and text, the line colour shader and the
// wireframe multiply. Their GLSL lives in this folder's shaders/.

#include "platform/render/shader.h"

#include <vector>

namespace hw::render {

std::vector<ShaderDesc> platformShaders();

}  // namespace hw::render
