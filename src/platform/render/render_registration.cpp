// Scene-file names of the render components and loaders of the render assets.
//
// A material file (".mat.json"):
//   { "shader": "hoverweb/Window", "color": [1, 1, 1, 0.9], "renderQueue": 3000,
//     "floats": { "_Alpha": 1 }, "colors": { "_OutlineColor": "#ffcc00" },
//     "vectors": { "_Offset": [0, 0, 0, 0] }, "textures": { "_MainTex": "Textures/frame" } }
// Only "shader" is required. Every named parameter must be one the shader declares, of the
// kind it declares, so a misspelt name is an error that names the file and the entry.
#include "platform/io/asset_store.h"
#include "platform/io/reflection.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register_module.h"
#include "platform/render/texture.h"

namespace hw::render {
namespace {

// Supplies the wording for the message eachParameter builds, article included, as in "_Alpha" of
// shader "hoverweb/Window" is a float, not a colour. The switch has no default, so a compiler that
// checks enum switches can point out a kind added later; the return after it serves values outside
// the enum.
const char* kindName(ShaderPropertyType type) {
    switch (type) {
        case ShaderPropertyType::Float:
            return "a float";
        case ShaderPropertyType::Color:
            return "a colour";
        case ShaderPropertyType::Vector:
            return "a vector";
        case ShaderPropertyType::Texture:
            return "a texture";
    }
    return "a property";
}

// Each member of an optional object section, after checking that the shader declares it
// with the expected kind.
template <class Fn>
void eachParameter(const io::JsonReader& file, const Shader& shader, std::string_view section,
                   ShaderPropertyType kind, Fn&& fn) {
    // An absent section is no error: fn is not called and the material keeps what it was built
    // with.
    const auto entries = file.find(section);
    if (!entries) return;
    for (const auto& [name, value] : entries->members()) {
        const ShaderProperty* p = shader.findProperty(name);
        // The next check dereferences p, so this relies on fail() not returning. It is called on
        // the entry's value rather than on the file, which ties the error to that entry.
        if (!p) {
            value.fail("shader \"" + shader.name() + "\" declares no property \"" + name + "\"");
        }
        if (p->type != kind) {
            value.fail("\"" + name + "\" of shader \"" + shader.name() + "\" is " +
                       kindName(p->type) + ", not " + kindName(kind));
        }
        fn(name, value);
    }
}

// Starts from a material built on the shader, then lays the file's values over it in the order
// below, whatever their order in the file. Until the return the unique_ptr owns the material, so
// an exception from a bad entry frees it.
std::unique_ptr<Material> loadMaterial(const io::JsonReader& file, io::AssetStore& store) {
    // Sections are optional and looked up by name, so without this check a misspelt one, such as
    // "float" for "floats", would go unnoticed.
    file.expectOnly({"shader", "color", "renderQueue", "floats", "colors", "vectors", "textures"});
    const io::JsonReader shaderName = file.at("shader");
    const Shader* shader = Shader::find(shaderName.asString());
    if (!shader) shaderName.fail("there is no shader named \"" + shaderName.asString() + "\"");
    auto material = std::make_unique<Material>(*shader);
    if (auto color = file.find("color")) material->setColor(color->asColor());
    if (auto queue = file.find("renderQueue")) material->setRenderQueue(queue->asInt());
    eachParameter(file, *shader, "floats", ShaderPropertyType::Float,
                  [&](const std::string& name, const io::JsonReader& v) {
                      material->setFloat(name, v.asFloat());
                  });
    eachParameter(file, *shader, "colors", ShaderPropertyType::Color,
                  [&](const std::string& name, const io::JsonReader& v) {
                      material->setColor(name, v.asColor());
                  });
    eachParameter(file, *shader, "vectors", ShaderPropertyType::Vector,
                  [&](const std::string& name, const io::JsonReader& v) {
                      // The count is checked before the four reads: [0, 0, 0, 0] passes, while a
                      // list of three ends in the error instead of an index past its end.
                      const auto items = v.items();
                      if (items.size() != 4) v.expected("a list of 4 numbers");
                      material->setVector(name, Vec4(items[0].asFloat(), items[1].asFloat(),
                                                     items[2].asFloat(), items[3].asFloat()));
                  });
    eachParameter(file, *shader, "textures", ShaderPropertyType::Texture,
                  [&](const std::string& name, const io::JsonReader& v) {
                      // Goes back to the store that is loading this material, so a material brings
                      // in the textures it names. A null result becomes an error at the entry
                      // rather than a null texture in the material.
                      Texture* texture = store.load<Texture>(v.asString());
                      if (!texture) v.fail("there is no texture at \"" + v.asString() + "\"");
                      material->setTexture(name, texture);
                  });
    return material;
}

}  // namespace

void registerRenderTypes(io::Registry& registry) {
    io::registerAsset<Material>(registry, "Material", {".mat.json"}, loadMaterial);
    io::registerAsset<Texture>(registry, "Texture", {".png", ".jpg", ".jpeg"},
                               [](const std::filesystem::path& file, io::AssetStore&) {
                                   return Texture::loadImage(file);
                               });
    // The lambda copies the name, because it may be called after the loop variable, a reference
    // into the list of names, is gone.
    for (const std::string& name : Mesh::builtinNames()) {
        io::registerBuiltinAsset<Mesh>(registry, name,
                                       [name] { return Mesh::createBuiltin(name); });
    }
    io::registerComponent<MeshFilter>(registry, "MeshFilter")
        .property("mesh", &MeshFilter::sharedMesh, &MeshFilter::setSharedMesh);
    // Renderer is abstract (bounds() is pure virtual); it is registered so that both concrete
    // renderers take up its entries through base<Renderer>(). The material goes through the shared
    // accessors, so reading a scene makes no instance per renderer, and the layer goes through its
    // setter, which turns the name into an id.
    io::registerComponent<Renderer>(registry, "Renderer")
        .property("material", &Renderer::sharedMaterial, &Renderer::setSharedMaterial)
        .property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::setSortingLayerName)
        .field("sortingOrder", &Renderer::sortingOrder);
    io::registerComponent<MeshRenderer>(registry, "MeshRenderer").base<Renderer>();
    io::registerComponent<LineRenderer>(registry, "LineRenderer")
        .base<Renderer>()
        .field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor);
}
}  // namespace hw::render
