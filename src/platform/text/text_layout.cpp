/*
 * Turns one line of text into glyph positions, shaped runs and caret places. layout() first works
 * out script, direction and font per code point, then walks the runs from left to right with one
 * running pen, shaping each piece and placing its glyphs. On the way it records the x range of the
 * grapheme clusters, and both caret lists are computed from those ranges. Bytes, code points and
 * grapheme clusters each have their own index, with byteOf and bounds converting between them.
 * Shaping shares one HarfBuzz buffer and one store of results, so calls on a typesetter must not
 * overlap.
 */
#include "platform/text/text_layout.h"

#include "platform/text/bidi.h"
#include "platform/text/grapheme.h"

#include <hb.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <optional>

namespace hw::text {
namespace {

// byteOf has one entry more than chars, so code points [a, b) are the bytes [byteOf[a], byteOf[b])
// even when b is the end. For "aé" it holds 0, 1, 3.
struct Decoded {
    std::u32string chars;
    std::vector<std::size_t> byteOf;  // byte offset of every code point, and the text's size
};

Decoded decode(std::string_view s) {
    Decoded d;
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    for (int32_t i = 0; i < length;) {
        d.byteOf.push_back(static_cast<std::size_t>(i));
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT gives a negative value for an ill-formed sequence but still moves i forward. The
        // replacement counts as one code point, which keeps chars and byteOf in step.
        d.chars.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    d.byteOf.push_back(s.size());
    return d;
}

// The script of every code point, with Common and Inherited ones (spaces, digits, marks)
// taking the script of the text before them, or after them at the start.
std::vector<std::uint32_t> scripts(std::u32string_view chars) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<std::uint32_t> out(chars.size(), HB_SCRIPT_COMMON);
    hb_script_t last = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const hb_script_t s = hb_unicode_script(unicode, chars[i]);
        const bool neutral =
            s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
        if (!neutral) {
            // The first real script also claims the neutral code points before it: in "12 אב" the
            // digits and the space become Hebrew, so they are not split off as a piece of their
            // own.
            if (last == HB_SCRIPT_INVALID) std::fill(out.begin(), out.begin() + i, s);
            last = s;
        }
        out[i] = last == HB_SCRIPT_INVALID ? std::uint32_t(HB_SCRIPT_COMMON) : std::uint32_t(last);
    }
    return out;
}

// x0 is the left edge and x1 the right one in either direction; rightToLeft tells which of them is
// the leading edge.
struct Extent {
    float x0 = 0, x1 = 0;
    bool rightToLeft = false;
};

}  // namespace

std::vector<FontId> Typesetter::chooseFonts(std::u32string_view chars,
                                            const std::vector<std::size_t>& byteOf,
                                            const std::vector<std::size_t>& bounds,
                                            const std::vector<std::uint32_t>& scriptOf,
                                            const BidiLine& bidi) {
    // The code points of every grapheme cluster: [clusterStart[g], clusterStart[g + 1]).
    std::vector<std::size_t> clusterStart;
    // bounds are byte offsets, so one code point index is moved along with them. With bounds 0, 1,
    // 3 and byteOf 0, 1, 3 the clusters start at code points 0 and 1.
    for (std::size_t g = 0, cp = 0; g + 1 < bounds.size(); ++g) {
        clusterStart.push_back(cp);
        while (cp < chars.size() && byteOf[cp] < bounds[g + 1]) ++cp;
    }
    // Closing entry: clusterChars and setFont read clusterStart[g + 1] for the last cluster too.
    clusterStart.push_back(chars.size());
    std::vector<int> levelOf(chars.size(), 0);
    for (const BidiRun& run : bidi.visualRuns) {
        std::fill(levelOf.begin() + std::ptrdiff_t(run.begin),
                  levelOf.begin() + std::ptrdiff_t(run.end), run.level);
    }
    const auto clusterChars = [&](std::size_t g) {
        return chars.substr(clusterStart[g], clusterStart[g + 1] - clusterStart[g]);
    };

    std::vector<FontId> fontOf(chars.size(), FontCollection::kUiFont);
    const auto setFont = [&](std::size_t g, FontId font) {
        std::fill(fontOf.begin() + std::ptrdiff_t(clusterStart[g]),
                  fontOf.begin() + std::ptrdiff_t(clusterStart[g + 1]), font);
    };
    // Runs of clusters of one script and one direction, each in the one font that covers all
    // of it; emoji shown as pictures choose their own (a colour font).
    std::u32string run;
    std::vector<std::size_t> members;
    for (std::size_t g = 0; g + 1 < clusterStart.size();) {
        const std::size_t first = clusterStart[g];
        run.clear();
        members.clear();
        std::size_t next = g;
        for (; next + 1 < clusterStart.size(); ++next) {
            const std::size_t cp = clusterStart[next];
            // Only a cluster's first code point is compared, so a cluster is never split between
            // runs. The first cluster always matches itself, so next ends beyond g and the outer
            // loop advances.
            if (scriptOf[cp] != scriptOf[first] || levelOf[cp] != levelOf[first]) break;
            const std::u32string_view cluster = clusterChars(next);
            // An emoji gets its font here but does not end the run: in "ab😀cd" the font is asked
            // to cover "abcd", so the text on both sides looks alike.
            if (isEmojiPresentation(cluster)) {
                setFont(next, fonts_.fontFor(cluster));
                continue;
            }
            run += cluster;
            members.push_back(next);
        }
        // The run is empty when the stretch held nothing but emoji; members is then empty as well
        // and the loop below does nothing.
        const std::optional<FontId> font =
            run.empty() ? std::nullopt : fonts_.fontForRun(run, scriptOf[first]);
        for (std::size_t m : members) setFont(m, font ? *font : fonts_.fontFor(clusterChars(m)));
        g = next;
    }
    return fontOf;
}

// The language is read once, here, and stays fixed for the typesetter's life, so the keys in
// shape() need not include it.
Typesetter::Typesetter(FontCollection& fonts, GlyphCache& glyphs)
    : fonts_(fonts),
      glyphs_(glyphs),
      buffer_(hb_buffer_create()),
      language_(hb_language_from_string(fonts.language().c_str(), -1)) {}

Typesetter::~Typesetter() {
    hb_buffer_destroy(buffer_);
}

// Scales the image from the size it was rasterized at to the line's size: with rasterSize 64 and
// size 16, q is 0.25 and a 40 texel wide image becomes 10 wide. g.x and g.y must be set before the
// call.
void Typesetter::placeImage(PositionedGlyph& g, float size) {
    g.image = glyphs_.glyph(g.font, g.glyph);
    // Without a page there is nothing to place, and the rectangle keeps the values it had, zero
    // for a new glyph.
    if (g.image.page < 0) return;
    const float q = size / g.image.rasterSize;
    g.left = g.x + g.image.left * q;
    g.top = g.y + g.image.top * q;
    g.width = static_cast<float>(g.image.width) * q;
    g.height = static_cast<float>(g.image.height) * q;
}

void Typesetter::refreshGlyphs(TextLayout& layout) {
    layout.pendingGlyphs = 0;
    // Read before the lookups: if the generation moves during the loop, the older value is stored
    // and a later comparison still shows the change.
    layout.glyphGeneration = glyphs_.generation();
    for (PositionedGlyph& g : layout.glyphs) {
        if (!g.image.pending) continue;
        placeImage(g, layout.size);
        layout.pendingGlyphs += g.image.pending ? 1 : 0;
    }
}

const std::vector<Typesetter::ShapedGlyph>& Typesetter::shape(std::string_view piece, FontId font,
                                                              std::uint32_t script,
                                                              bool rightToLeft) {
    // The key is the text followed by a suffix of fixed length, so two different requests cannot
    // give the same key. The size is left out because results are in font units; one entry serves
    // all sizes.
    std::string key(piece);
    key.append(reinterpret_cast<const char*>(&font), sizeof font);
    key.append(reinterpret_cast<const char*>(&script), sizeof script);
    key += rightToLeft ? 'r' : 'l';
    if (auto it = shaped_.find(key); it != shaped_.end()) return it->second;
    // Clearing destroys the vectors handed out earlier, so a caller must be done with a returned
    // reference before calling shape() again.
    if (shaped_.size() >= kShapedPieces) shaped_.clear();

    // This also resets direction, script and language, which is why they are set again for each
    // piece.
    hb_buffer_clear_contents(buffer_);
    // The offset and length span the whole string, so HarfBuzz sees no neighbouring text and the
    // result depends on the key alone. Clusters come out as byte offsets into the piece.
    hb_buffer_add_utf8(buffer_, piece.data(), static_cast<int>(piece.size()), 0,
                       static_cast<int>(piece.size()));
    hb_buffer_set_direction(buffer_, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, static_cast<hb_script_t>(script));
    hb_buffer_set_language(buffer_, language_);
    hb_shape(fonts_.font(font).shaper, buffer_, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
    std::vector<ShapedGlyph> glyphs(count);
    for (unsigned i = 0; i < count; ++i) {
        // After hb_shape, codepoint holds a glyph index, no longer a character. Glyphs of a
        // right-to-left piece are already in left-to-right order.
        glyphs[i] = {info[i].codepoint, info[i].cluster, pos[i].x_advance, pos[i].x_offset,
                     pos[i].y_offset};
    }
    return shaped_.emplace(std::move(key), std::move(glyphs)).first->second;
}

TextLayout Typesetter::layout(std::string_view text, float size, std::optional<bool> rightToLeft) {
    TextLayout out;
    out.text = std::string(text);
    out.size = size;
    out.glyphGeneration = glyphs_.generation();
    const Font& ui = fonts_.font(FontCollection::kUiFont);
    // Taken from the UI font whatever fonts the text falls back to, so lines of one size share
    // their ascent and descent.
    out.ascent = static_cast<float>(ui.ascender) * size / static_cast<float>(ui.unitsPerEm);
    out.descent = static_cast<float>(ui.descender) * size / static_cast<float>(ui.unitsPerEm);

    const Decoded d = decode(text);
    const std::vector<std::size_t> bounds = graphemeBoundaries(text);
    // bounds must hold at least one entry, even for empty text, or this subtraction wraps around.
    const std::size_t clusterCount = bounds.size() - 1;
    const std::vector<std::uint32_t> scriptOf = scripts(d.chars);
    const BidiLine bidi = resolveBidi(d.chars, rightToLeft);
    out.rightToLeft = bidi.rightToLeft;
    const std::vector<FontId> fontOf = chooseFonts(d.chars, d.byteOf, bounds, scriptOf, bidi);

    std::vector<Extent> extents(clusterCount);
    // The last boundary not after the byte starts its cluster: with bounds 0, 1, 3, byte 2 is in
    // cluster 1. The byte must lie before the end of the text.
    const auto clusterAt = [&](std::size_t byte) {
        return static_cast<std::size_t>(std::upper_bound(bounds.begin(), bounds.end(), byte) -
                                        bounds.begin() - 1);
    };
    float pen = 0;
    std::vector<std::pair<std::size_t, Extent>> shapingClusters;
    out.glyphs.reserve(d.chars.size());
    for (const BidiRun& run : bidi.visualRuns) {
        // Pieces of one font and one script, in logical order.
        std::vector<std::pair<std::size_t, std::size_t>> pieces;
        for (std::size_t i = run.begin; i < run.end; ++i) {
            if (i == run.begin || fontOf[i] != fontOf[i - 1] || scriptOf[i] != scriptOf[i - 1]) {
                pieces.emplace_back(i, i + 1);
            } else {
                pieces.back().second = i + 1;
            }
        }
        // The pen only moves on to the right, so in a right-to-left run the logically last piece
        // has to be placed first.
        if (run.rightToLeft()) std::reverse(pieces.begin(), pieces.end());
        for (const auto& [first, last] : pieces) {
            GlyphRun piece;
            piece.begin = d.byteOf[first];
            piece.end = d.byteOf[last];
            piece.rightToLeft = run.rightToLeft();
            piece.font = fontOf[first];
            piece.firstGlyph = out.glyphs.size();
            piece.x = pen;
            const Font& font = fonts_.font(piece.font);
            const float scale = size / static_cast<float>(font.unitsPerEm);

            const std::vector<ShapedGlyph>& shaped =
                shape(text.substr(piece.begin, piece.end - piece.begin), piece.font,
                      scriptOf[first], piece.rightToLeft);
            // The x range of every shaping cluster, for the carets (a cluster's glyphs are
            // consecutive, so the last entry is the one to grow).
            shapingClusters.clear();
            for (const ShapedGlyph& s : shaped) {
                PositionedGlyph g;
                g.font = piece.font;
                g.glyph = s.glyph;
                g.cluster = piece.begin + s.cluster;
                // The offset shifts this glyph alone and leaves the pen where it is, so a mark
                // moved onto its base does not displace what follows.
                g.x = pen + static_cast<float>(s.xOffset) * scale;
                g.y = static_cast<float>(s.yOffset) * scale;
                placeImage(g, size);
                out.pendingGlyphs += g.image.pending ? 1 : 0;
                const float advance = static_cast<float>(s.xAdvance) * scale;
                if (shapingClusters.empty() || shapingClusters.back().first != g.cluster) {
                    shapingClusters.emplace_back(g.cluster, Extent{pen, pen});
                }
                Extent& extent = shapingClusters.back().second;
                extent.x0 = std::min(extent.x0, pen);
                extent.x1 = std::max(extent.x1, pen + advance);
                pen += advance;
                out.glyphs.push_back(g);
            }
            // A shaping cluster may hold several grapheme clusters (a ligature): they share
            // its width in equal parts, in the run's direction.
            std::sort(shapingClusters.begin(), shapingClusters.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            for (auto it = shapingClusters.begin(); it != shapingClusters.end(); ++it) {
                const auto next = std::next(it);
                // Sorting by byte offset lets each shaping cluster end where the next begins, also
                // in right-to-left pieces, whose glyphs arrive with descending offsets.
                const std::size_t end = next == shapingClusters.end() ? piece.end : next->first;
                const std::size_t firstCluster = clusterAt(it->first);
                std::size_t lastCluster = firstCluster + 1;
                while (lastCluster < clusterCount && bounds[lastCluster] < end) ++lastCluster;
                // At least one cluster is counted, so the divisor is never zero. A ligature of
                // three clusters from x 10 to 40 gives parts of 10: left to right the first starts
                // at 10, right to left at 30.
                const float part = (it->second.x1 - it->second.x0) /
                                   static_cast<float>(lastCluster - firstCluster);
                for (std::size_t c = firstCluster; c < lastCluster; ++c) {
                    const auto k = static_cast<float>(piece.rightToLeft ? lastCluster - 1 - c
                                                                        : c - firstCluster);
                    const float x0 = it->second.x0 + part * k;
                    extents[c] = {x0, x0 + part, piece.rightToLeft};
                }
            }
            piece.glyphCount = out.glyphs.size() - piece.firstGlyph;
            piece.width = pen - piece.x;
            out.runs.push_back(piece);
        }
    }
    out.width = pen;

    // The caret before cluster 0 sits at its leading edge; every other one at the trailing
    // edge of the cluster it follows.
    out.logicalCarets.reserve(bounds.size());
    for (std::size_t b = 0; b < bounds.size(); ++b) {
        float x = 0;
        if (clusterCount > 0) {
            const Extent& e = extents[b == 0 ? 0 : b - 1];
            const bool leading = b == 0;
            // Left to right, the leading edge is x0 and the trailing one x1; right to left they
            // swap. Comparing the two flags covers all four cases.
            x = (e.rightToLeft != leading) ? e.x0 : e.x1;
        }
        out.logicalCarets.push_back({bounds[b], x});
    }
    // Every edge of every cluster is a place for the caret: a cluster's left edge is the right
    // side of a place, its right edge the left side; edges at one x are one place.
    struct Edge {
        float x;
        std::size_t offset;
        bool rightToLeft, leftEdge;
    };
    std::vector<Edge> edges;
    edges.reserve(2 * clusterCount);
    for (std::size_t c = 0; c < clusterCount; ++c) {
        const Extent& e = extents[c];
        const std::size_t before = bounds[c], after = bounds[c + 1];
        // A right-to-left cluster ends on its left, so its left edge carries the offset after it.
        // For "aב" with widths of 10, the place at x 10 has left 1 (after "a") and right 3 (after
        // "ב").
        edges.push_back({e.x0, e.rightToLeft ? after : before, e.rightToLeft, true});
        edges.push_back({e.x1, e.rightToLeft ? before : after, e.rightToLeft, false});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        // At equal x, right edges sort first, so the cluster ending there comes before the one
        // starting there.
        return a.x != b.x ? a.x < b.x : a.leftEdge < b.leftEdge;
    });
    for (std::size_t i = 0; i < edges.size();) {
        std::optional<Edge> left, right;
        const float x = edges[i].x;
        // The tolerance absorbs rounding in the summed advances. It is measured from the group's
        // first edge, so close edges cannot chain into a wide group, and that first edge always
        // passes, so i advances.
        for (; i < edges.size() && edges[i].x - x < 0.01f; ++i) {
            (edges[i].leftEdge ? right : left) = edges[i];
        }
        // At the ends of the line only one side exists and stands in for the other; a group has at
        // least one edge, so one of the two is set.
        const Edge& l = left ? *left : *right;
        const Edge& r = right ? *right : *left;
        out.visualCarets.push_back({x, l.offset, r.offset, l.rightToLeft, r.rightToLeft});
    }
    // An empty line has no edges, yet still needs one place, at x 0 and offset 0.
    if (clusterCount == 0) out.visualCarets.push_back({});
    return out;
}

}  // namespace hw::text
