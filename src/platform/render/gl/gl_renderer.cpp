#include "platform/render/gl/gl_renderer.h"

#include "platform/engine/engine.h"
#include "platform/render/frame_extractor.h"
#include "platform/render/frustum.h"
#include "platform/render/gl/frame_sink.h"
#include "platform/render/gl/glsl_sources.h"
#include "platform/render/gl/internal/draw_list_painter.h"
#include "platform/render/gl/internal/frame_target.h"
#include "platform/render/gl/internal/line_geometry.h"
#include "platform/render/gl/internal/render_state.h"
#include "platform/render/gl/internal/texture_uploader.h"
#include "platform/render/gl/png_file.h"
#include "platform/render/gl/program_library.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <functional>

namespace hw::gl {

namespace {
// The box around the centres of a tree's items in one view.
struct TreeBox {
    Vec3 low{0}, high{0};
    bool empty = true;
};

}  // namespace

// A render item as one view draws it: with its squared distance from the camera to its centre,
// and to the middle of what its tree draws.
struct GlRenderer::DrawItem {
    const render::RenderItem* item = nullptr;
    float distance = 0;
    float treeDistance = 0;
};

// The lists one view's draw is sorted in, kept from frame to frame for their capacity.
struct GlRenderer::FrameItems {
    std::vector<DrawItem> cameraImage, scene, opaque, blended;
    std::vector<TreeBox> trees;
    std::vector<const render::Texture*> textures;
};

namespace {

// Sort orders of draw items (generic: the item type is the renderer's own).
constexpr auto transparent = [](const auto& d) {
    return d.item->sortKey.queue > render::RenderQueue::kAlphaTestLast;
};

constexpr auto frontToBack = [](const auto& a, const auto& b) {
    const render::SortKey &x = a.item->sortKey, &y = b.item->sortKey;
    if (x.queue != y.queue) return x.queue < y.queue;
    return a.distance < b.distance;
};

constexpr auto backToFront = [](const auto& a, const auto& b) {
    const render::RenderItem &x = *a.item, &y = *b.item;
    if (x.sortKey.queue != y.sortKey.queue) return x.sortKey.queue < y.sortKey.queue;
    if (x.sortKey.order != y.sortKey.order) return x.sortKey.order < y.sortKey.order;
    if (x.tree != y.tree) {
        if (a.treeDistance != b.treeDistance) return a.treeDistance > b.treeDistance;
        return x.tree < y.tree;  // any fixed order keeps a tree together
    }
    if (x.kind != y.kind) return x.kind < y.kind;
    return a.distance > b.distance;
};

int samplesFor(int requested) {
    if (requested > 0) return requested;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (renderer.find(software) != std::string::npos) return 1;
    }
    return 4;
}

float squaredDistance(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return glm::dot(d, d);
}

// Sets every item's distances: its own, and its tree's from the box around the centres of
// all the items of that tree (`boxes` is scratch space, one per tree of the frame).
template <class Item>
void placeTrees(std::vector<Item>& items, const Vec3& camera, std::vector<TreeBox>& boxes,
                std::uint32_t trees) {
    boxes.assign(trees, TreeBox());
    for (const Item& i : items) {
        const Vec3& centre = i.item->bounds.center;
        TreeBox& box = boxes[i.item->tree];
        box.low = box.empty ? centre : glm::min(box.low, centre);
        box.high = box.empty ? centre : glm::max(box.high, centre);
        box.empty = false;
    }
    for (Item& i : items) {
        const TreeBox& box = boxes[i.item->tree];
        i.distance = squaredDistance(i.item->bounds.center, camera);
        i.treeDistance = squaredDistance((box.low + box.high) * 0.5f, camera);
    }
}

}  // namespace

SceneLight RendererOptions::defaultLight() {
    SceneLight light;
    light.direction = glm::normalize(math::euler(50, -30, 0) * Vec3(0, 0, 1));
    light.color = Color(1.0f, 0.96f, 0.84f, 1);
    light.ambient = Color(0.4f, 0.4f, 0.42f, 1);
    return light;
}

GlRenderer::GlRenderer(Engine& engine, RendererOptions options)
    : drawDebugLines(options.drawDebugLines),
      light(options.light),
      sky(options.sky),
      engine_(engine),
      extractor_(std::make_unique<render::FrameExtractor>(engine)),
      context_(GlContext::create(options.context)) {
    programs_ = std::make_unique<ProgramLibrary>();
    // Every program the scenes can use, now: compiling one when its first object appears
    // (a window placed, a menu opened) stalls that frame by the driver's compile time.
    programs_->compileAll({glsl::kSkybox});
    cache_ = std::make_unique<GpuCache>(startUploader(options.uploadThread));
    state_ = std::make_unique<RenderState>();
    drawLists_ = std::make_unique<DrawListPainter>(*cache_, *programs_, *state_);
    const int samples = samplesFor(options.msaaSamples);
    frame_ = std::make_unique<FrameTarget>(samples);
    snapshot_ = std::make_unique<FrameTarget>(samples);
    frameItems_ = std::make_unique<FrameItems>();
    warmUpPrograms();
}

std::unique_ptr<TextureUploader> GlRenderer::startUploader(bool wanted) {
    if (!wanted) return nullptr;
    try {
        return std::make_unique<TextureUploader>(context_->createShared());
    } catch (const GlUnavailableError& e) {
        engine_.log().warning(std::string("Textures are uploaded on the main thread: ") + e.what());
        return nullptr;
    }
}

// A driver may finish a program's code only when it is first drawn with, for the state it is
// drawn in (llvmpipe builds a fragment function per blend, depth and sampler state), which would
// stall the frame in which a window or a menu first appears by tens of milliseconds. So every
// shader draws one triangle now, with its render state (and depth writes on where its
// transparency property can turn them on) and a mipmapped texture, as pages and images are.
void GlRenderer::warmUpPrograms() {
    render::Texture texture(2, 2, Color::white());
    frame_->resize(2, 2);
    frame_->bindForDrawing();
    state_->reset();
    const GpuVertex triangle[3] = {{Vec3(-1, -1, 0.5f)}, {Vec3(3, -1, 0.5f)}, {Vec3(-1, 3, 0.5f)}};
    const std::uint32_t indices[3] = {0, 1, 2};
    for (const render::Shader* shader : render::Shader::all()) {
        if (shader->program().text.empty()) continue;
        const GlProgram* program = nullptr;
        try {
            program = &programs_->forShader(*shader);
        } catch (const GlslError&) {
            continue;  // reported where it is first drawn with
        }
        program->use();
        const auto material = render::Material::withShader(shader->name());
        ProgramLibrary::bindMaterial(*program, *material, *cache_, &texture, true);
        for (const bool depthWrite : {shader->depthWrite(), true}) {
            state_->apply(shader->blend(), shader->cull(), depthWrite, shader->depthTest());
            cache_->drawStream(triangle, indices);
            if (shader->transparencyProperty().empty()) break;
        }
    }
    glFinish();
}

GlRenderer::~GlRenderer() {
    context_->makeCurrent();
    sink_.reset();
    snapshot_.reset();
    frame_.reset();
    drawLists_.reset();
    state_.reset();
    cache_.reset();
    programs_.reset();
}

GlRenderer& GlRenderer::setUp(Engine& engine, RendererOptions options) {
    if (GlRenderer* r = engine.findService<GlRenderer>()) return *r;
    return engine.addService<GlRenderer>(engine, std::move(options));
}

void GlRenderer::finishGpu() {
    context_->makeCurrent();
    glFinish();
}

// --- frames ---

void GlRenderer::frameStep() {
    context_->makeCurrent();
    std::vector<const render::Texture*>& textures = frameItems_->textures;
    textures.clear();
    extractor_->appendMeshTextures(textures);
    uploadTextures(textures, false);
}

void GlRenderer::render() {
    context_->makeCurrent();
    if (context_->kind() == ContextKind::Window) {
        const Vec2i size = context_->drawableSize();
        Screen& screen = engine_.screen();
        if (size.x > 0 && size.y > 0 && (size.x != screen.width() || size.y != screen.height())) {
            screen.setSize(size.x, size.y);
        }
    }
    const render::RenderFrame& frame = extractor_->extract({.debugLines = drawDebugLines});
    uploadTextures(frame.textures, true);
    drawLists_->uploadGlyphPages(frame.glyphPages);
    drawCameras(frame, *frame_);
    hasFrame_ = true;
    if (context_->kind() == ContextKind::Window) {
        frame_->blitToDefault(context_->drawableSize());
        context_->setSwapInterval(std::max(engine_.screen().vSyncCount, 0));
        context_->present();
    }
    recordFrame();
    cache_->sweep();
    drawLists_->endFrame();
    if (context_->kind() == ContextKind::Window) context_->pollEvents(engine_.input());
}

void GlRenderer::shutdown() {
    if (!sink_) return;
    try {
        stopRecording();
    } catch (const std::exception& e) {
        engine_.log().error(std::string("Recording failed: ") + e.what());
    }
}

void GlRenderer::drawCameras(const render::RenderFrame& frame, FrameTarget& target) {
    const Screen& screen = engine_.screen();
    target.resize(std::max(screen.width(), 1), std::max(screen.height(), 1));
    target.bindForDrawing();
    state_->reset();
    const Color black = Color::black();
    state_->clear(&black, true);
    for (const render::CameraView& camera : frame.cameras)
        drawCamera(frame, camera, target.width(), target.height());
    drawOverlays(frame, target.width(), target.height());
    target.resolve();
}

std::unique_ptr<render::Texture> GlRenderer::renderCamera(const Camera& camera, int width,
                                                          int height) {
    context_->makeCurrent();
    const render::RenderFrame& frame =
        extractor_->extract({.completeGlyphs = true, .debugLines = drawDebugLines});
    uploadTextures(frame.textures, true);
    drawLists_->uploadGlyphPages(frame.glyphPages);
    const render::CameraView view = render::FrameExtractor::viewOf(camera);
    snapshot_->resize(width, height);
    snapshot_->bindForDrawing();
    state_->reset();
    const Color black = Color::black();
    state_->clear(&black, true);
    drawCamera(frame, view, width, height);
    drawOverlays(frame, width, height);
    snapshot_->resolve();
    auto image = std::make_unique<render::Texture>();
    image->replacePixels(width, height, snapshot_->readPixels());
    image->setName(view.name);
    return image;
}

void GlRenderer::saveCameraPng(const Camera& camera, int width, int height,
                               const std::filesystem::path& file) {
    writePng(file, *renderCamera(camera, width, height));
}

std::unique_ptr<render::Texture> GlRenderer::lastFrame() {
    if (!hasFrame_) return nullptr;
    context_->makeCurrent();
    auto image = std::make_unique<render::Texture>();
    image->replacePixels(frame_->width(), frame_->height(), frame_->readPixels());
    return image;
}

void GlRenderer::saveFramePng(const std::filesystem::path& file) {
    auto frame = lastFrame();
    if (!frame)
        throw std::logic_error("no frame has been rendered yet to save as " + file.string());
    writePng(file, *frame);
}

// --- recording ---

void GlRenderer::startRecording(std::unique_ptr<FrameSink> sink) {
    if (sink_) stopRecording();
    recordingError_ = nullptr;
    sink_ = std::move(sink);
}

void GlRenderer::stopRecording() {
    std::unique_ptr<FrameSink> sink = std::move(sink_);
    if (sink) sink->finish();
    if (auto error = std::exchange(recordingError_, nullptr)) std::rethrow_exception(error);
}

void GlRenderer::recordFrame() {
    if (!sink_) return;
    try {
        const std::vector<std::uint8_t> pixels = frame_->readPixels();
        sink_->addFrame(frame_->width(), frame_->height(), pixels);
    } catch (const std::exception& e) {
        engine_.log().error(std::string("Recording stopped: ") + e.what());
        recordingError_ = std::current_exception();
        sink_.reset();
    }
}

// A texture changed in the middle of a frame costs a software rasteriser (llvmpipe) the frame's
// work so far: before it lets the texture change it finishes every queued draw that may read
// it, which took a 412 x 257 page frame from under a millisecond to 7-23 ms. So the textures of
// the mesh renderers (web pages among them) go to GL before anything is drawn. Handed over
// in frame step 5, just after the web views took their new page frames, the upload thread
// copies them while the behaviours run; before the draws they are waited for, so the frame
// shows the page as it was when the frame began.
void GlRenderer::uploadTextures(std::span<const render::Texture* const> textures, bool current) {
    for (const render::Texture* texture : textures) {
        if (current) {
            cache_->currentTexture(texture);
        } else {
            cache_->texture(texture);
        }
    }
}

// --- one camera ---

void GlRenderer::drawCamera(const render::RenderFrame& frame, const render::CameraView& camera,
                            int width, int height) {
    std::vector<ViewSetup> views = viewsOf(camera, width, height, light);
    for (ViewSetup& view : views) view.id = ++viewIds_;
    if (views.size() == 1) {
        drawView(frame, camera, views.front());
        return;
    }
    // A stereo pair: each eye clears and draws its own part of the target only.
    glEnable(GL_SCISSOR_TEST);
    for (const ViewSetup& view : views) {
        const glm::ivec4& v = view.viewport;
        glViewport(v.x, v.y, v.z, v.w);
        glScissor(v.x, v.y, v.z, v.w);
        drawView(frame, camera, view);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

void GlRenderer::drawView(const render::RenderFrame& frame, const render::CameraView& camera,
                          const ViewSetup& view) {
    switch (camera.clear) {
        case render::CameraView::Clear::SolidColor:
            state_->clear(&camera.background, true);
            break;
        case render::CameraView::Clear::Sky:
            state_->clear(nullptr, true);
            drawSky(view);
            break;
        case render::CameraView::Clear::DepthOnly:
            state_->clear(nullptr, true);
            break;
        case render::CameraView::Clear::Nothing:
            break;
    }

    // Gather what this camera sees (into lists kept from frame to frame, for their capacity).
    std::vector<DrawItem>& cameraImage = frameItems_->cameraImage;
    std::vector<DrawItem>& scene = frameItems_->scene;
    cameraImage.clear();
    scene.clear();
    for (const render::RenderItem& item : frame.items) {
        const bool isCameraImage = item.kind != render::RenderItem::Kind::Canvas &&
                                   frame.cameraImageLayer && item.layer == *frame.cameraImageLayer;
        if (isCameraImage ? !camera.showsCameraImage : !camera.cullingMask.contains(item.layer))
            continue;
        (isCameraImage ? cameraImage : scene).push_back({&item});
    }
    placeTrees(cameraImage, view.cameraPosition, frameItems_->trees, frame.trees);
    placeTrees(scene, view.cameraPosition, frameItems_->trees, frame.trees);
    // What lies wholly outside the view is left out, once the trees' middles are known (they
    // count every item the camera selects, in the view or not, so the order stays the same).
    const render::Frustum frustum = render::Frustum::of(view.projection * view.view);
    const auto outside = [&](const DrawItem& d) {
        return d.item->cullable && !frustum.intersects(d.item->bounds);
    };
    std::erase_if(cameraImage, outside);
    std::erase_if(scene, outside);

    // The camera image, then nothing virtual can hide behind it.
    if (!cameraImage.empty()) {
        drawItems(frame, cameraImage, view);
        state_->clear(nullptr, true);
    }

    // Sorting layers in project order, each item in the scene order its list keeps.
    std::stable_sort(scene.begin(), scene.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.item->sortKey.layerOrder < b.item->sortKey.layerOrder;
    });
    for (auto layer = scene.begin(); layer != scene.end();) {
        const int order = layer->item->sortKey.layerOrder;
        const auto end = std::find_if(layer, scene.end(), [&](const DrawItem& d) {
            return d.item->sortKey.layerOrder != order;
        });
        drawItems(frame, std::span(layer, end), view);
        layer = end;
    }

    if (drawDebugLines) drawDebug(frame, view);
}

void GlRenderer::drawItems(const render::RenderFrame& frame, std::span<const DrawItem> items,
                           const ViewSetup& view) {
    std::vector<DrawItem>& opaque = frameItems_->opaque;
    std::vector<DrawItem>& blended = frameItems_->blended;
    opaque.clear();
    blended.clear();
    for (const DrawItem& i : items) (transparent(i) ? blended : opaque).push_back(i);
    std::stable_sort(opaque.begin(), opaque.end(), frontToBack);
    std::stable_sort(blended.begin(), blended.end(), backToFront);
    drawRuns(frame, opaque, view);
    drawRuns(frame, blended, view);
}

namespace {
// Two materials that draw the same: the same shader and render queue, and equal values.
bool drawsAlike(const render::Material& a, const render::Material& b) {
    return &a == &b || (&a.shader() == &b.shader() && a.renderQueue() == b.renderQueue() &&
                        a.values() == b.values() && a.textures() == b.textures());
}
}  // namespace

void GlRenderer::drawRuns(const render::RenderFrame& frame, const std::vector<DrawItem>& items,
                          const ViewSetup& view) {
    using Kind = render::RenderItem::Kind;
    for (std::size_t i = 0; i < items.size();) {
        std::size_t end = i + 1;
        const render::RenderItem& first = *items[i].item;
        if (first.kind == Kind::Canvas) {
            const render::CanvasItem& canvas = frame.canvases[first.index];
            drawLists_->draw(canvas.source, canvas.list, view);
        } else if (first.kind == Kind::Mesh) {
            while (end < items.size() && items[end].item->kind == Kind::Mesh &&
                   items[end].item->material == first.material &&
                   items[end].item->mesh == first.mesh) {
                ++end;
            }
            drawMeshes(std::span(items).subspan(i, end - i), view);
        } else {
            while (end < items.size() && items[end].item->kind == Kind::Line &&
                   drawsAlike(*first.material, *items[end].item->material)) {
                ++end;
            }
            drawLines(frame, std::span(items).subspan(i, end - i), view);
        }
        i = end;
    }
}

void GlRenderer::drawLines(const render::RenderFrame& frame, std::span<const DrawItem> lines,
                           const ViewSetup& view) {
    const render::Material& material = *lines.front().item->material;
    const GlProgram& program = programs_->forShader(material.shader());
    program.use();
    state_->apply(material.shader());
    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const DrawItem& d : lines) {
        const render::LineItem& line = frame.lines[d.item->index];
        appendLineRibbon(
            line.points,
            {line.startWidth, line.endWidth, line.startColor, line.endColor, line.loop},
            view.cameraPosition, vertices, indices);
    }
    state_->setMirrored(false);
    setDrawUniforms(program, view, Mat4(1));
    ProgramLibrary::bindMaterial(program, material, *cache_);
    cache_->drawStream(vertices, indices);
}

// Instances draw in their order, as separate draws would, so the picture is the same; a
// mirrored object (negative scale) turns its faces the other way and so needs a draw of its
// own orientation.
void GlRenderer::drawMeshes(std::span<const DrawItem> meshes, const ViewSetup& view) {
    const render::Mesh* mesh = meshes.front().item->mesh;
    if (!mesh || mesh->triangles().empty()) return;
    const render::Material& material = *meshes.front().item->material;
    const GlProgram& program = programs_->forShader(material.shader());
    program.use();
    const render::Shader& shader = material.shader();
    state_->apply(shader.blend(), shader.cull(), material.writesDepth(), shader.depthTest());
    setViewUniforms(program, view);
    ProgramLibrary::bindMaterial(program, material, *cache_);
    const GpuMesh& gpu = cache_->mesh(*mesh);
    bool mirrored = false;
    auto draw = [&] {
        if (placements_.empty()) return;
        state_->setMirrored(mirrored);
        if (placements_.size() == 1) {
            setPlacement(placements_.front());
            glBindVertexArray(gpu.vao);
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
            glBindVertexArray(0);
        } else {
            cache_->drawInstances(gpu, placements_);
        }
        placements_.clear();
    };
    for (const DrawItem& d : meshes) {
        const Mat4& model = d.item->model;
        const bool flips = glm::determinant(glm::mat3(model)) < 0;
        if (flips != mirrored) {
            draw();
            mirrored = flips;
        }
        placements_.push_back(placementOf(model));
    }
    draw();
}

void GlRenderer::drawDebug(const render::RenderFrame& frame, const ViewSetup& view) {
    std::vector<GpuVertex> tested, untested;
    for (const render::DebugLine& l : frame.debugLines) {
        for (const Vec3& p : {l.start, l.end}) {
            GpuVertex v;
            v.position = p;
            v.color = l.color.toVec4();
            (l.depthTest ? tested : untested).push_back(v);
        }
    }
    if (tested.empty() && untested.empty()) return;
    const render::Material& material = extractor_->lineMaterial();
    const GlProgram& program = programs_->forShader(material.shader());
    program.use();
    state_->apply(material.shader());
    state_->setMirrored(false);
    setDrawUniforms(program, view, Mat4(1));
    ProgramLibrary::bindMaterial(program, material, *cache_);
    cache_->drawStreamLines(tested);
    state_->setDepthTestEnabled(false);
    cache_->drawStreamLines(untested);
    state_->setDepthTestEnabled(true);
}

void GlRenderer::drawSky(const ViewSetup& view) {
    const GlProgram& program = programs_->forSource(glsl::kSkybox);
    program.use();
    state_->apply(render::BlendMode::Opaque, render::CullMode::Off, false,
                  render::DepthTest::Always);
    const Mat4 inverse = glm::inverse(view.projection * view.view);
    glUniformMatrix4fv(program.uniform("u_InverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    glUniform3f(program.uniform("u_CameraPosition"), view.cameraPosition.x, view.cameraPosition.y,
                view.cameraPosition.z);
    auto color = [&](const char* name, const Color& c) {
        glUniform3f(program.uniform(name), c.r, c.g, c.b);
    };
    color("u_SkyColor", sky.sky);
    color("u_HorizonColor", sky.horizon);
    color("u_GroundColor", sky.ground);
    cache_->drawFullScreenTriangle();
}

void GlRenderer::drawOverlays(const render::RenderFrame& frame, int width, int height) {
    // Overlay canvases live in screen pixels (they lay themselves out for the screen, or for
    // one eye's picture while XR is on); a frame of another size shows the same screen scaled.
    // In stereo each eye shows the whole overlay in its half, so both see it at one place.
    if (frame.overlays.empty()) return;
    const Screen& screen = engine_.screen();
    const glm::ivec2 size = glm::max(screen.overlaySize(), glm::ivec2(1));
    ViewSetup view;
    view.id = ++viewIds_;
    view.projection = glm::orthoLH_NO(0.0f, float(size.x), 0.0f, float(size.y), -1e4f, 1e4f);
    view.light = light;
    view.cameraPosition = Vec3(0, 0, -1e4f);
    const auto draw = [&] {
        state_->clear(nullptr, true);
        state_->setDepthTestEnabled(false);
        for (const render::CanvasItem& overlay : frame.overlays)
            drawLists_->draw(overlay.source, overlay.list, view);
        state_->setDepthTestEnabled(true);
    };
    if (!screen.xr.enabled) {
        draw();
        return;
    }
    const int half = std::max(width / 2, 1);
    glEnable(GL_SCISSOR_TEST);
    for (const int x : {0, width - half}) {
        glViewport(x, 0, half, height);
        glScissor(x, 0, half, height);
        draw();
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

}  // namespace hw::gl
