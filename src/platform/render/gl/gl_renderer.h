#pragma once
// GlRenderer: the engine service that draws every frame through OpenGL, headless or in a
// window, and saves frames as PNG files, frame sequences or videos.
//
// Frame (render(), engine frame step 9): the frame's render items are taken from the scene
// (render::FrameExtractor; nothing here reads a component), then every enabled camera in
// increasing depth draws into the frame target at the screen's size (in a window: the window's
// size, which the screen follows), then the screen-space overlay canvases; the frame is shown
// in the window and handed to the recording, if any. Per camera, in this order:
//   1. clear by the camera's clear flags (solid colour, sky gradient, depth only, nothing);
//   2. for cameras with showsCameraImage: the objects on the layer "ARCameraImage" (the room
//      as the camera sees it), then depth is cleared so that virtual content always lies
//      over the camera image; that layer never takes part in the other passes;
//   3. per sorting layer in project order ("Default" first, "Reticle" over the scene):
//      opaque renderers (render queue up to 2500) front to back, transparent ones back to
//      front (by queue, then order in layer, then distance), the world-space canvases (on
//      "Default"; by sorting order, then back to front), then line renderers;
//   4. debug lines (Debug::drawLine) when drawDebugLines is set.
// Objects outside the camera's culling mask are skipped. A main camera with XR rendering on
// draws steps 1-4 twice, once per eye into its half of the target (view_setup.h).
//
// Headless and windowed share this path: the frame is drawn into an offscreen framebuffer
// that a window context copies onto the screen.
//
// Streaming textures (page frames) are uploaded by the texture upload thread
// (internal/gpu_cache.h), handed over in frame step 5 and waited for before the first draw, so
// every frame, snapshot and recorded frame shows each texture's image as it was when the drawing
// began.
//
// Construction creates the GL context (GlContext) and the upload thread's shared one,
// compiles the GLSL program of every
// registered shader (ProgramLibrary::compileAll) and draws one triangle with each in its render
// state, so no later frame waits for the driver's compiler (which on llvmpipe finishes a
// program only at its first draw); it throws GlUnavailableError with the reason when OpenGL
// cannot start. Main thread
// only: the context lives on that thread.

#include "platform/engine/math.h"
#include "platform/engine/service.h"
#include "platform/render/gl/gl_context.h"
#include "platform/render/gl/view_setup.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace hw {
class Camera;
class Engine;
}  // namespace hw
namespace hw::render {
struct CameraView;
class FrameExtractor;
struct RenderFrame;
class Texture;
}  // namespace hw::render

namespace hw::gl {

class DrawListPainter;
class FrameSink;
class FrameTarget;
class GpuCache;
class ProgramLibrary;
class RenderState;
class TextureUploader;

struct SkyColors {
    Color sky{0.33f, 0.55f, 0.85f, 1};
    Color horizon{0.78f, 0.84f, 0.9f, 1};
    Color ground{0.37f, 0.35f, 0.33f, 1};
};

struct RendererOptions {
    ContextOptions context;
    // Samples per pixel for edge smoothing; 1 turns multisampling off. 0 chooses: 4 on a GPU,
    // 1 on a software rasteriser (llvmpipe), where 4 samples double the frame time.
    int msaaSamples = 0;
    bool drawDebugLines = false;
    // Page frames and other streaming textures go to GL on a thread of their own (with a
    // context sharing the renderer's); off, or where contexts cannot share, every texture is
    // uploaded on the main thread.
    bool uploadThread = true;
    SceneLight light = defaultLight();
    SkyColors sky;

    // A warm white sun from above and behind the left shoulder.
    static SceneLight defaultLight();
};

class GlRenderer final : public EngineService {
public:
    GlRenderer(Engine& engine, RendererOptions options = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The engine's renderer, added on first call (later calls ignore `options`).
    static GlRenderer& setUp(Engine& engine, RendererOptions options = {});

    // Frame step 9: draws, presents and records the frame; in a window it then processes the
    // window's events into the engine's input (for the next frame).
    void render() override;
    // Frame step 5, after the web views took their page frames: hands changed textures over
    // to the upload thread, which copies them while the frame's behaviours run.
    void frameStep() override;
    void shutdown() override;

    // Draws one camera alone (with the overlay canvases) at width x height and returns the
    // image, RGBA8 with the top row first. The frame of render() is left as it is. Throws
    // std::invalid_argument for a size the driver cannot draw.
    std::unique_ptr<render::Texture> renderCamera(const Camera& camera, int width, int height);
    void saveCameraPng(const Camera& camera, int width, int height,
                       const std::filesystem::path& file);
    // The frame drawn by the last render(), or null before the first.
    std::unique_ptr<render::Texture> lastFrame();
    void saveFramePng(const std::filesystem::path& file);

    // Every frame that render() draws from now on goes to `sink`.
    void startRecording(std::unique_ptr<FrameSink> sink);
    // Completes the recording; throws what went wrong while recording or finishing (a sink
    // that fails during render() is dropped, and the failure is logged and kept for here).
    void stopRecording();
    bool recording() const { return sink_ != nullptr; }

    bool drawDebugLines = false;
    SceneLight light;
    SkyColors sky;

    GlContext& context() { return *context_; }
    // The window asked to close (never headless).
    bool windowShouldClose() const { return context_->shouldClose(); }
    GpuCache& gpuCache() { return *cache_; }
    const DrawListPainter& drawListPainter() const { return *drawLists_; }
    // Waits until GL has finished every command given so far.
    void finishGpu();

private:
    struct DrawItem;
    struct FrameItems;
    std::unique_ptr<TextureUploader> startUploader(bool wanted);
    void warmUpPrograms();
    // Hands textures to GL (the upload thread takes the streaming ones); `current` waits until
    // each holds its image as it is now. Before anything is drawn, with the glyph pages: an
    // upload in the middle of the draws costs llvmpipe the frame's work so far.
    void uploadTextures(std::span<const render::Texture* const> textures, bool current);
    void drawCameras(const render::RenderFrame& frame, FrameTarget& target);
    // One camera: the whole target, or both eyes of a stereo pair side by side.
    void drawCamera(const render::RenderFrame& frame, const render::CameraView& camera, int width,
                    int height);
    void drawView(const render::RenderFrame& frame, const render::CameraView& camera,
                  const ViewSetup& view);
    void drawItems(const render::RenderFrame& frame, std::span<const DrawItem> items,
                   const ViewSetup& view);
    // Draws sorted items in order; consecutive lines whose materials draw alike go to the GPU
    // as one stream (a wireframe of thousands of lines is one draw call), and consecutive
    // meshes that share their mesh and their material as one instanced draw.
    void drawRuns(const render::RenderFrame& frame, const std::vector<DrawItem>& items,
                  const ViewSetup& view);
    void drawLines(const render::RenderFrame& frame, std::span<const DrawItem> lines,
                   const ViewSetup& view);
    // Mesh items that draw one mesh with one material, in order.
    void drawMeshes(std::span<const DrawItem> meshes, const ViewSetup& view);
    void drawDebug(const render::RenderFrame& frame, const ViewSetup& view);
    void drawOverlays(const render::RenderFrame& frame, int width, int height);
    void drawSky(const ViewSetup& view);
    void recordFrame();

    Engine& engine_;
    // Takes what there is to draw from the scene; made with the renderer, so no service is
    // added while the engine runs its services' render step.
    std::unique_ptr<render::FrameExtractor> extractor_;
    std::unique_ptr<GlContext> context_;
    // GL objects below, released before the context (members go in reverse order).
    std::unique_ptr<ProgramLibrary> programs_;
    std::unique_ptr<GpuCache> cache_;
    std::unique_ptr<RenderState> state_;
    std::unique_ptr<DrawListPainter> drawLists_;
    std::unique_ptr<FrameTarget> frame_;
    std::unique_ptr<FrameTarget> snapshot_;
    std::vector<ObjectPlacement> placements_;  // of one instanced draw, kept for its capacity
    std::unique_ptr<FrameItems> frameItems_;
    std::uint64_t viewIds_ = 0;  // the last ViewSetup::id given
    bool hasFrame_ = false;
    std::unique_ptr<FrameSink> sink_;
    std::exception_ptr recordingError_;
};

}  // namespace hw::gl
