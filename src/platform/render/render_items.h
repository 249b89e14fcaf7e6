#pragma once
// Render items: one frame's drawing as plain data, taken from the scene by the FrameExtractor
// (frame_extractor.h) and drawn by a renderer that knows nothing of components. A RenderFrame
// holds the cameras as views, every mesh, line and world-space canvas as a RenderItem (the
// lines' points and the canvases' draw lists beside them), the screen-space overlays, and
// what must be on the GPU before the first draw (glyph pages, the meshes' textures).
//
// Pointers to meshes, materials and textures are the scene's assets, valid until the scene
// changes again (the end of the frame step that extracted them); the frame owns the rest.
// Main thread only.

#include "platform/engine/bounds.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"
#include "platform/render/debug_lines.h"
#include "platform/render/draw_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hw::render {

class Material;
class Mesh;
class Texture;

// Where an item sorts before its distance to the camera counts: its sorting layer's place in
// project order, its material's render queue, then its order within the layer (a canvas's
// sorting order).
struct SortKey {
    int layerOrder = 0;
    int queue = 0;
    int order = 0;
};

struct RenderItem {
    enum class Kind : std::uint8_t { Mesh, Canvas, Line };  // within one tree, drawn in this order
    Kind kind = Kind::Mesh;
    Mat4 model{1};  // meshes: local to world
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // meshes and lines
    int layer = 0;                       // the object's layer, which cameras' culling masks select
    SortKey sortKey;
    Bounds bounds;  // world space; a canvas's centre is its root canvas's position
    // Whether a view may leave the item out when its bounds lie outside (not when its shader
    // places its vertices, nor for canvases, whose bounds are only a centre).
    bool cullable = false;
    // The scene root of the item's object, numbered from 0 in the frame's scene order:
    // transparent items sort by tree first, so a window's page and its controls stay together.
    std::uint32_t tree = 0;
    std::uint32_t index = 0;  // a line's in RenderFrame::lines, a canvas's in canvases
};

// A line renderer's polyline in world space, with its width and colour from start to end.
struct LineItem {
    std::vector<Vec3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool loop = false;
};

// A canvas's batches; `source` names the canvas for as long as it lives (the renderer keeps
// its quads on the GPU under that name).
struct CanvasItem {
    const void* source = nullptr;
    DrawList list;
};

// A camera as the renderer needs it: how it clears, what it shows, and where it looks from.
struct CameraView {
    enum class Clear { SolidColor, Sky, DepthOnly, Nothing };
    std::string name;
    Clear clear = Clear::SolidColor;
    Color background = Color::black();
    LayerMask cullingMask = LayerMask::everything();
    bool showsCameraImage = false;
    Mat4 view{1};  // world to camera
    Vec3 position{0};
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    // A stereo pair: each eye's world-to-eye matrix (left, right) and its picture's size.
    bool stereo = false;
    Mat4 eyeViews[2] = {Mat4(1), Mat4(1)};
    glm::ivec2 eyePixels{1};
};

struct RenderFrame {
    std::vector<CameraView> cameras;  // enabled ones, in increasing depth
    // Meshes, then lines, then world-space canvases, each in scene order.
    std::vector<RenderItem> items;
    std::vector<LineItem> lines;
    std::vector<CanvasItem> canvases;
    std::vector<CanvasItem> overlays;  // screen-space canvases, in draw order
    std::uint32_t trees = 0;           // the number of RenderItem::tree values
    // The layer of the camera image (drawn first, and only, by cameras that show it).
    std::optional<int> cameraImageLayer;
    std::vector<GlyphPage> glyphPages;
    std::vector<const Texture*> textures;  // of the meshes' materials
    std::vector<DebugLine> debugLines;

    void clear();
};

}  // namespace hw::render
