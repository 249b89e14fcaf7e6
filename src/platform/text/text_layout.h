#pragma once
// Typesetter: lays out one line of UTF-8 text into positioned glyphs a renderer can draw.
//
// The line goes through the bidirectional algorithm (runs in the order they are shown), each
// run of one script takes the first font that covers all of it (cluster by cluster only where
// none does), and each piece of one font, script and direction is
// shaped by HarfBuzz (joined Arabic forms, marks placed on their bases, emoji sequences as one
// glyph); a piece shaped before is taken from a store of shaped pieces. Every glyph carries its
// image from the GlyphCache, and the line carries a caret position for every grapheme cluster
// boundary, in logical order (the order of the bytes) and in visual order (left to right), for
// editing and hit testing.
//
// Units are pixels at the requested size (pixels per em): x to the right from the left end of
// the line, y up from the baseline. The typesetter refers to the collection and the cache it
// is given, which must outlive it. Same thread as the collection.

#include "platform/text/bidi.h"
#include "platform/text/font_collection.h"
#include "platform/text/glyph_cache.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct hb_buffer_t;
struct hb_language_impl_t;

namespace hw::text {

struct PositionedGlyph {
    FontId font = 0;
    std::uint32_t glyph = 0;
    // Byte offset of the first character of the shaping cluster the glyph belongs to.
    std::size_t cluster = 0;
    // The pen position with the glyph's offset applied.
    float x = 0, y = 0;
    // Where the image goes: top left corner (y up) and size.
    float left = 0, top = 0, width = 0, height = 0;
    GlyphImage image;
};

// One shaped piece: one direction, one font, one script. In visual order in the layout.
struct GlyphRun {
    // Bytes [begin, end) of the text.
    std::size_t begin = 0, end = 0;
    bool rightToLeft = false;
    FontId font = 0;
    std::size_t firstGlyph = 0, glyphCount = 0;
    float x = 0, width = 0;
};

struct Caret {
    // Byte offset of the boundary.
    std::size_t offset = 0;
    float x = 0;
};

// A place on the line where the caret can stand, between the cluster on its left and the one
// on its right. Inside one direction both sides are one boundary of the text. Where two
// directions meet they are two: `left` is the boundary at the left cluster's edge (where the
// caret stands after moving right over that cluster, and where a letter of its direction
// typed there goes), `right` the one at the right cluster's edge. At the line's ends both are
// the one cluster's.
struct CaretPlace {
    float x = 0;
    std::size_t left = 0, right = 0;
    bool leftRightToLeft = false, rightRightToLeft = false;
};

struct TextLayout {
    std::string text;
    float size = 0;
    bool rightToLeft = false;  // the paragraph's direction
    float width = 0;
    float ascent = 0, descent = 0;        // of the UI font; descent is negative
    std::vector<PositionedGlyph> glyphs;  // left to right as shown
    // Glyphs whose images were still being made (nothing drawn for them), and the glyph
    // cache's generation when they were looked up: a later generation may have them.
    std::size_t pendingGlyphs = 0;
    std::uint64_t glyphGeneration = 0;
    std::vector<GlyphRun> runs;  // left to right as shown
    // One per grapheme cluster boundary, by offset. The caret after a cluster sits at its
    // trailing edge (its left edge in a right-to-left run), the one at offset 0 at the first
    // cluster's leading edge.
    std::vector<Caret> logicalCarets;
    // Every place on the line a caret can be, left to right: moving the caret in visual order
    // steps through these.
    std::vector<CaretPlace> visualCarets;
};

class Typesetter {
public:
    Typesetter(FontCollection& fonts, GlyphCache& glyphs);
    ~Typesetter();
    Typesetter(const Typesetter&) = delete;
    Typesetter& operator=(const Typesetter&) = delete;

    // Invalid UTF-8 bytes are shaped as U+FFFD. The line's direction is `rightToLeft` when
    // given (a line of a wrapped paragraph), else that of its first strong character.
    TextLayout layout(std::string_view text, float size,
                      std::optional<bool> rightToLeft = std::nullopt);
    // Looks up the images of the layout's pending glyphs again (after the glyph cache's
    // generation moved): the glyphs that arrived get their images, nothing is shaped again.
    void refreshGlyphs(TextLayout& layout);
    std::uint64_t glyphGeneration() const { return glyphs_.generation(); }

private:
    // One glyph as HarfBuzz placed it, in font units; the cluster counts from the piece's start.
    struct ShapedGlyph {
        std::uint32_t glyph;
        std::uint32_t cluster;
        std::int32_t xAdvance, xOffset, yOffset;
    };
    // Pieces shaped before are kept (a word that did not change is not shaped again when the
    // text around it does); the store starts afresh once it holds this many.
    static constexpr std::size_t kShapedPieces = 4096;

    // The font of every code point: one per run of one script and direction where a font
    // covers all of it, else per grapheme cluster.
    std::vector<FontId> chooseFonts(std::u32string_view chars,
                                    const std::vector<std::size_t>& byteOf,
                                    const std::vector<std::size_t>& bounds,
                                    const std::vector<std::uint32_t>& scriptOf,
                                    const BidiLine& bidi);
    // The glyph's image and where it goes at the line's size.
    void placeImage(PositionedGlyph& glyph, float size);
    // The glyphs of one piece of one font, script and direction.
    const std::vector<ShapedGlyph>& shape(std::string_view piece, FontId font, std::uint32_t script,
                                          bool rightToLeft);

    FontCollection& fonts_;
    GlyphCache& glyphs_;
    hb_buffer_t* buffer_;
    // The user's language: shaping picks its local forms where a font has them.
    const hb_language_impl_t* language_;
    std::unordered_map<std::string, std::vector<ShapedGlyph>> shaped_;
};

}  // namespace hw::text
