// The frame extractor: what the renderer is handed of a scene, as plain data.
#include "platform/render/frame_extractor.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/sorting_layers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hw::render {
namespace {

// A canvas stand-in: one batch with one quad whose width is its id, in the world or over the
// screen; it notes in `calls` the order in which it was asked for pages and batches.
struct TestCanvas final : Behaviour, DrawListSource {
    Space space = Space::World;
    int sortingOrder = 0;
    float id = 0;
    std::vector<std::string>* calls = nullptr;

    void onEnable() override { RenderWorld::of(engine()).add(*this, RenderWorld::Kind::Canvas); }
    void onDisable() override { RenderWorld::of(engine()).remove(*this); }
    Space drawSpace() const override { return space; }
    int drawSortingOrder() const override { return sortingOrder; }
    Vec3 drawCentre() const override { return transform().position(); }
    void appendDrawList(DrawList& out) const override {
        if (calls) calls->push_back("list");
        DrawBatch batch;
        batch.quads.push_back({Vec2(0), Vec2(id, 1)});
        out.push_back(batch);
    }
    void appendGlyphPages(std::vector<GlyphPage>& out, bool complete) const override {
        if (calls) calls->push_back(complete ? "complete pages" : "pages");
        out.push_back({.id = std::uint64_t(id)});
    }
};

struct FrameExtractorTest : ::testing::Test {
    FrameExtractorTest() { engine.log().setConsole(false); }

    MeshRenderer& meshRenderer(const std::string& name, Transform* parent = nullptr) {
        SceneObject& o = engine.createObject(name, parent);
        o.addComponent<MeshFilter>().setSharedMesh(mesh.get());
        auto& r = o.addComponent<MeshRenderer>();
        r.setSharedMaterial(material.get());
        return r;
    }

    Engine engine;
    FrameExtractor extractor{engine};
    std::unique_ptr<Mesh> mesh = Mesh::createBuiltin("cube");
    std::unique_ptr<Material> material = Material::withShader("Standard");
};

// Only what draws becomes an item, with the pose and the sorting of this frame, and the items
// of one object tree name the same tree.
TEST_F(FrameExtractorTest, MeshItemsCarryTheirPoseSortingAndTree) {
    SceneObject& window = engine.createObject("window");
    MeshRenderer& page = meshRenderer("page", &window.transform());
    MeshRenderer& frame = meshRenderer("frame", &window.transform());
    MeshRenderer& other = meshRenderer("other");
    meshRenderer("off").setEnabled(false);
    meshRenderer("no material").setSharedMaterial(nullptr);
    const int reticle = SortingLayers::declare("Reticle", 100);
    frame.setSortingLayerID(reticle);
    frame.sortingOrder = 7;
    other.gameObject().setLayer(9);
    window.transform().setPosition({1, 2, 3});

    const RenderFrame& f = extractor.extract({});
    ASSERT_EQ(f.items.size(), 3u);
    const RenderItem &a = f.items[0], &b = f.items[1], &c = f.items[2];
    EXPECT_EQ(a.mesh, mesh.get());
    EXPECT_EQ(a.material, material.get());
    EXPECT_EQ(Vec3(a.model[3]), Vec3(1, 2, 3));
    EXPECT_EQ(a.bounds.center, Vec3(1, 2, 3));
    EXPECT_EQ(a.sortKey.layerOrder, SortingLayers::order(0));
    EXPECT_EQ(a.sortKey.queue, RenderQueue::kGeometry);
    EXPECT_EQ(b.sortKey.layerOrder, SortingLayers::order(reticle));
    EXPECT_EQ(b.sortKey.order, 7);
    EXPECT_EQ(a.tree, b.tree);
    EXPECT_NE(a.tree, c.tree);
    EXPECT_EQ(c.layer, 9);

    // The next frame sees the scene as it is then.
    page.transform().setLocalPosition({0, 1, 0});
    EXPECT_EQ(Vec3(extractor.extract({}).items[0].model[3]), Vec3(1, 3, 3));
}

// A line is handed over in world space (a local one carried by its object), with the default
// material when it has none, its bounds widened by its width.
TEST_F(FrameExtractorTest, LinesComeInWorldSpaceWithTheDefaultMaterial) {
    SceneObject& o = engine.createObject("line");
    o.transform().setPosition({0, 0, 5});
    auto& line = o.addComponent<LineRenderer>();
    line.useWorldSpace = false;
    line.setPositions({{-1, 0, 0}, {1, 0, 0}});
    line.startWidth = line.endWidth = 0.5f;
    line.loop = true;

    const RenderFrame& f = extractor.extract({});
    ASSERT_EQ(f.items.size(), 1u);
    const RenderItem& item = f.items[0];
    EXPECT_EQ(item.kind, RenderItem::Kind::Line);
    EXPECT_EQ(item.material, &extractor.lineMaterial());
    EXPECT_EQ(item.sortKey.queue, extractor.lineMaterial().renderQueue());
    EXPECT_EQ(item.bounds.center, Vec3(0, 0, 5));
    EXPECT_EQ(item.bounds.extents, Vec3(1.25f, 0.25f, 0.25f));
    const LineItem& data = f.lines[item.index];
    EXPECT_EQ(data.points, (std::vector<Vec3>{{-1, 0, 5}, {1, 0, 5}}));
    EXPECT_TRUE(data.loop);
}

// World canvases are items drawn with the transparent ones; overlays come apart, in their
// sorting order (equal orders in scene order). The glyph pages are asked for before any
// batches, so laying out for a snapshot brings what the batches then show.
TEST_F(FrameExtractorTest, CanvasesSplitIntoWorldItemsAndSortedOverlays) {
    std::vector<std::string> calls;
    auto canvas = [&](float id, DrawListSource::Space space, int order) -> TestCanvas& {
        auto& c = engine.createObject("canvas").addComponent<TestCanvas>();
        c.id = id;
        c.space = space;
        c.sortingOrder = order;
        c.calls = &calls;
        return c;
    };
    using Space = DrawListSource::Space;
    canvas(1, Space::ScreenOverlay, 5);
    TestCanvas& world = canvas(2, Space::World, 3);
    world.transform().setPosition({0, 0, 2});
    canvas(3, Space::ScreenOverlay, -1);
    canvas(4, Space::ScreenOverlay, 5);

    const RenderFrame& f = extractor.extract({.completeGlyphs = true});
    ASSERT_EQ(f.items.size(), 1u);
    EXPECT_EQ(f.items[0].kind, RenderItem::Kind::Canvas);
    EXPECT_EQ(f.items[0].sortKey.queue, RenderQueue::kTransparent);
    EXPECT_EQ(f.items[0].sortKey.order, 3);
    EXPECT_EQ(f.items[0].bounds.center, Vec3(0, 0, 2));
    const CanvasItem& drawn = f.canvases[f.items[0].index];
    EXPECT_EQ(drawn.source, static_cast<const DrawListSource*>(&world));
    EXPECT_EQ(drawn.list.at(0).quads.at(0).max.x, 2);
    std::vector<float> overlays;
    for (const CanvasItem& o : f.overlays) overlays.push_back(o.list.at(0).quads.at(0).max.x);
    EXPECT_EQ(overlays, (std::vector<float>{3, 1, 4}));
    EXPECT_EQ(f.glyphPages.size(), 4u);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete pages", "complete pages", "complete pages",
                                               "complete pages", "list", "list", "list", "list"}));
}

TEST_F(FrameExtractorTest, CamerasBecomeViewsInDepthOrder) {
    auto camera = [&](const std::string& name, float depth) -> Camera& {
        auto& c = engine.createObject(name).addComponent<Camera>();
        c.depth = depth;
        return c;
    };
    Camera& overlay = camera("overlay", 2);
    camera("main", -1);
    overlay.clearFlags = CameraClearFlags::Depth;
    overlay.cullingMask = LayerMask(1 << 5);
    overlay.fieldOfView = 40;
    overlay.transform().setPosition({0, 1, -2});
    engine.layers().setName(8, std::string(Camera::kCameraImageLayerName));

    const RenderFrame& f = extractor.extract({});
    ASSERT_EQ(f.cameras.size(), 2u);
    EXPECT_EQ(f.cameras[0].name, "main");
    const CameraView& v = f.cameras[1];
    EXPECT_EQ(v.name, "overlay");
    EXPECT_EQ(v.clear, CameraView::Clear::DepthOnly);
    EXPECT_EQ(v.cullingMask.value, 1 << 5);
    EXPECT_EQ(v.fieldOfView, 40);
    EXPECT_EQ(v.position, Vec3(0, 1, -2));
    EXPECT_EQ(v.view, overlay.viewMatrix());
    EXPECT_FALSE(v.stereo);
    EXPECT_EQ(f.cameraImageLayer, 8);
}

}  // namespace
}  // namespace hw::render
