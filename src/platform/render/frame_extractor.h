#pragma once
// FrameExtractor: takes one frame's drawing out of the scene as render items (render_items.h):
// the enabled cameras as views, every enabled mesh renderer with a mesh and a material, every
// line renderer (with "hoverweb/Vertex Color" when it has no material), every canvas of the
// engine's RenderWorld, the glyph pages the canvases show and the textures of the meshes'
// materials. The renderer draws only from what it gets here.
//
// The frame is filled anew by each extract() and kept for its capacity; it stays valid until
// the next extract() or the next change to the scene. Main thread only.

#include "platform/render/render_items.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace hw {
class Camera;
class Engine;
class Transform;
}  // namespace hw

namespace hw::render {

class Material;
class RenderWorld;

class FrameExtractor {
public:
    explicit FrameExtractor(Engine& engine);
    ~FrameExtractor();
    FrameExtractor(const FrameExtractor&) = delete;
    FrameExtractor& operator=(const FrameExtractor&) = delete;

    struct Options {
        // Once every glyph the texts ask for is in the pages (a snapshot shows all its text).
        bool completeGlyphs = false;
        bool debugLines = false;  // copies the debug lines the frame shows
    };
    const RenderFrame& extract(Options options);
    // The textures of the meshes' materials as the scene holds them now (each texture
    // property of each mesh renderer's material, in scene order, once for a run of renderers
    // that share the material; null where none is set).
    void appendMeshTextures(std::vector<const Texture*>& out);
    // The view of one camera.
    static CameraView viewOf(const Camera& camera);
    // What line renderers without a material draw with.
    const Material& lineMaterial() const { return *lineMaterial_; }

private:
    void extractRenderers();
    void extractCanvases();
    std::uint32_t treeOf(Transform& transform);

    Engine& engine_;
    RenderWorld& world_;
    std::unique_ptr<Material> lineMaterial_;
    RenderFrame frame_;
    std::unordered_map<const Transform*, std::uint32_t> trees_;  // this frame's, by scene root
};

}  // namespace hw::render
