#pragma once
// DrawList: flat, textured quads to draw in one object's space, in order. A UI canvas hands
// the renderer one (ui/canvas.h builds it from its graphics, text layout included); the GL
// renderer only draws it. A batch is one draw: its quads in the local x/y plane (front faces
// -z), the model matrix of that space, the material, and the texture shown in place of the
// material's _MainTex (null: the shader's default, opaque white), or a page of a glyph atlas
// in its place. Colours are per quad.
//
// DrawListSource: what the renderer asks of a member of the render world that draws through
// a draw list: where it draws, how it sorts, and its batches. Main thread only; asked for and
// drawn within the renderer's frame step 9.

#include "platform/engine/changed_region.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hw::render {

class Material;
class Texture;

struct DrawQuad {
    Vec2 min{0}, max{0};
    Vec2 uvMin{0}, uvMax{1};  // v = 1 is the texture's top row
    Vec4 color{1};
};

// A page of a glyph atlas as the text module keeps it: one byte per pixel (a distance field)
// or four (colour glyphs, straight RGBA), row 0 at the top. The pixels belong to the atlas and
// outlive the frame; the renderer keeps a GPU copy per id and, whenever the version differs
// from the one it holds, uploads what changed since (the whole page when the log of recent
// changes does not reach back to its version).
struct GlyphPage {
    std::uint64_t id = 0;
    int width = 0, height = 0;
    bool rgba = false;
    const std::uint8_t* pixels = nullptr;
    std::uint64_t version = 0;
    std::span<const ChangedRegion> changes;  // oldest first
};

struct DrawBatch {
    Mat4 model{1};
    const Material* material = nullptr;
    const Texture* texture = nullptr;
    std::optional<GlyphPage> glyphPage;  // replaces `texture` when set
    std::vector<DrawQuad> quads;
};

using DrawList = std::vector<DrawBatch>;

class DrawListSource {
public:
    enum class Space { World, ScreenOverlay };

    virtual ~DrawListSource() = default;
    // In the world for every camera, or over everything in screen pixels.
    virtual Space drawSpace() const = 0;
    // Among sources of one space, and between transparent items: lower draws first.
    virtual int drawSortingOrder() const = 0;
    // The point the camera's distance is measured from.
    virtual Vec3 drawCentre() const = 0;
    // Appends its batches in draw order.
    virtual void appendDrawList(DrawList& out) const = 0;
    // Appends the glyph pages its batches may show, so the renderer brings them up to date
    // before anything is drawn; with `complete`, once every glyph asked for is in them (a
    // snapshot shows all its text).
    virtual void appendGlyphPages(std::vector<GlyphPage>& out, bool complete) const {}
};

}  // namespace hw::render
