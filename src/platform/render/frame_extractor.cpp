/*
 * Copies what the cameras, renderers and canvases hold into one reused RenderFrame. extract()
 * empties the frame, orders the cameras, lists the mesh textures, then runs a renderer pass and a
 * canvas pass, which both append to frame_.items and share the tree numbers in trees_. Line and
 * canvas items hold an index into a side vector, so they mean something only together with their
 * frame. Items leave here in member order with a sort key; nothing here sorts them.
 */
#include "platform/render/frame_extractor.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/sorting_layers.h"

#include <algorithm>

namespace hw::render {

// Empties the members in place instead of assigning a new frame, so the vectors keep their
// capacity. A member added to RenderFrame has to be reset here too, or the last frame's value
// carries over.
void RenderFrame::clear() {
    cameras.clear();
    items.clear();
    lines.clear();
    canvases.clear();
    overlays.clear();
    cameraImageLayer.reset();
    glyphPages.clear();
    textures.clear();
    debugLines.clear();
    trees = 0;
}

// The RenderWorld is looked up once and kept by reference, so the engine and its world must
// outlive the extractor.
FrameExtractor::FrameExtractor(Engine& engine)
    : engine_(engine),
      world_(RenderWorld::of(engine)),
      lineMaterial_(Material::withShader("hoverweb/Vertex Color")) {}

// Defaulted here because the header only declares Material, and the unique_ptr needs the complete
// type to delete it.
FrameExtractor::~FrameExtractor() = default;

CameraView FrameExtractor::viewOf(const Camera& camera) {
    CameraView v;
    v.name = camera.gameObject().name();
    switch (camera.clearFlags) {
        case CameraClearFlags::SolidColor:
            v.clear = CameraView::Clear::SolidColor;
            break;
        case CameraClearFlags::Skybox:
            v.clear = CameraView::Clear::Sky;
            break;
        case CameraClearFlags::Depth:
            v.clear = CameraView::Clear::DepthOnly;
            break;
        case CameraClearFlags::Nothing:
            v.clear = CameraView::Clear::Nothing;
            break;
    }
    v.background = camera.backgroundColor;
    v.cullingMask = camera.cullingMask;
    v.showsCameraImage = camera.showsCameraImage;
    v.view = camera.viewMatrix();
    v.position = camera.transform().position();
    v.fieldOfView = camera.fieldOfView;
    v.nearClip = camera.nearClipPlane;
    v.farClip = camera.farClipPlane;
    v.stereo = camera.drawsStereo();
    // The eye members are filled only for a stereo camera; otherwise they keep their defaults, so
    // a reader checks `stereo` first.
    if (v.stereo) {
        v.eyeViews[0] = camera.eyeViewMatrix(StereoEye::Left);
        v.eyeViews[1] = camera.eyeViewMatrix(StereoEye::Right);
        v.eyePixels = {camera.pixelWidth(), camera.pixelHeight()};
    }
    return v;
}

const RenderFrame& FrameExtractor::extract(Options options) {
    frame_.clear();
    // Tree numbers hold for one frame: they restart at 0 here, together with the items that carry
    // them.
    trees_.clear();
    std::vector<Camera*> cameras = engine_.cameras();
    // Lower depth comes first and equal depths keep the engine's order: depths 1, 0, 0 give the
    // second camera, the third, then the first.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* c : cameras) frame_.cameras.push_back(viewOf(*c));
    frame_.cameraImageLayer = engine_.layers().nameToLayer(Camera::kCameraImageLayerName);
    appendMeshTextures(frame_.textures);
    extractRenderers();
    // The pages first: laying out for a snapshot may bring glyphs the draw lists then show.
    for (Component* member : world_.members(RenderWorld::Kind::Canvas)) {
        if (const auto* c = dynamic_cast<const DrawListSource*>(member))
            c->appendGlyphPages(frame_.glyphPages, options.completeGlyphs);
    }
    extractCanvases();
    // Counted after both passes, since each of them can add a scene root.
    frame_.trees = std::uint32_t(trees_.size());
    if (options.debugLines) {
        // Without the service the list simply stays empty from clear().
        if (const DebugLines* debug = engine_.findService<DebugLines>())
            frame_.debugLines = debug->visible();
    }
    return frame_;
}

// Appends without clearing `out`, and does not ask whether a renderer is enabled. Only the
// previous material is compared: materials A, A, B, A list A's textures twice, while A, none, A
// lists them once.
void FrameExtractor::appendMeshTextures(std::vector<const Texture*>& out) {
    const Material* last = nullptr;
    for (Component* member : world_.members(RenderWorld::Kind::Mesh)) {
        const Material* material = static_cast<Renderer&>(*member).sharedMaterial().get();
        // Renderers that share a material usually come together: its textures once for all.
        if (!material || material == last) continue;
        last = material;
        for (const ShaderProperty& p : material->shader().properties()) {
            if (p.type == ShaderPropertyType::Texture)
                out.push_back(material->getTexture(p.name).get());
        }
    }
}

// Numbers scene roots in the order they are first met. The size is read before the insertion, so a
// new root gets the next free number and a known one keeps its own: roots P, Q, P give 0, 1, 0.
std::uint32_t FrameExtractor::treeOf(Transform& transform) {
    return trees_.try_emplace(&transform.root(), std::uint32_t(trees_.size())).first->second;
}

void FrameExtractor::extractRenderers() {
    // Fills what mesh and line items have in common; bounds, and the mesh and model or the line
    // index, are left to the caller. The item keeps a plain pointer to the material, which must
    // stay alive as long as the frame is used.
    auto item = [&](Renderer& r, const Material& material, RenderItem::Kind kind) {
        RenderItem i;
        i.kind = kind;
        i.material = &material;
        i.layer = r.gameObject().layer();
        i.sortKey = {SortingLayers::order(r.sortingLayerID()), material.renderQueue(),
                     r.sortingOrder};
        // A shader that places vertices itself can draw outside the renderer's bounds, so those
        // bounds must not rule the item out.
        i.cullable = !material.shader().placesVertices();
        i.tree = treeOf(r.transform());
        return i;
    };
    for (Component* member : world_.members(RenderWorld::Kind::Mesh)) {
        auto& r = static_cast<MeshRenderer&>(*member);
        const Material* material = r.sharedMaterial().get();
        // The material is tested before item() is called, which takes it by reference.
        if (!r.isActiveAndEnabled() || !material) continue;
        RenderItem i = item(r, *material, RenderItem::Kind::Mesh);
        i.mesh = r.drawnMesh();
        i.model = r.transform().localToWorldMatrix();
        i.bounds = r.bounds();
        frame_.items.push_back(i);
    }
    for (Component* member : world_.members(RenderWorld::Kind::Line)) {
        auto& r = static_cast<LineRenderer&>(*member);
        if (!r.isActiveAndEnabled()) continue;
        const Material* material = r.sharedMaterial().get();
        RenderItem i = item(r, material ? *material : *lineMaterial_, RenderItem::Kind::Line);
        LineItem line{r.worldPositions(), r.startWidth, r.endWidth,
                      r.startColor,       r.endColor,   r.loop};
        i.bounds = Bounds::of(line.points);
        // The points bound only the centre line, so the box grows by half the larger width: widths
        // 0.2 and 0.6 add 0.3 on each axis.
        i.bounds.extents += Vec3(std::max(r.startWidth, r.endWidth) * 0.5f);
        // Taken before the push, so it is the slot the line is about to fill.
        i.index = std::uint32_t(frame_.lines.size());
        frame_.lines.push_back(std::move(line));
        frame_.items.push_back(i);
    }
}

void FrameExtractor::extractCanvases() {
    // World-space canvases belong to "Default" and draw with the transparent items. A canvas
    // nested in another sorts like its root canvas.
    const int defaultOrder = SortingLayers::order(0);
    std::vector<std::pair<int, CanvasItem>> overlays;
    for (Component* member : world_.members(RenderWorld::Kind::Canvas)) {
        // A member that is no DrawListSource has nothing to draw here and is passed over.
        const auto* c = dynamic_cast<const DrawListSource*>(member);
        if (!c) continue;
        CanvasItem canvas{c, {}};
        c->appendDrawList(canvas.list);
        // Overlays bypass frame_.items, so they get no layer, tree or sort key; their order among
        // themselves is settled below.
        if (c->drawSpace() == DrawListSource::Space::ScreenOverlay) {
            overlays.emplace_back(c->drawSortingOrder(), std::move(canvas));
            continue;
        }
        RenderItem i;
        i.kind = RenderItem::Kind::Canvas;
        i.layer = member->gameObject().layer();
        i.sortKey = {defaultOrder, RenderQueue::kTransparent, c->drawSortingOrder()};
        // Only the centre is set, as the point for measuring distance; the extents keep their
        // default.
        i.bounds.center = c->drawCentre();
        i.tree = treeOf(member->transform());
        i.index = std::uint32_t(frame_.canvases.size());
        frame_.canvases.push_back(std::move(canvas));
        frame_.items.push_back(i);
    }
    // Stable, so overlays of equal order keep member order: orders 5, 0, 5 come out as the second,
    // the first, the third.
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, canvas] : overlays) frame_.overlays.push_back(std::move(canvas));
}

}  // namespace hw::render
