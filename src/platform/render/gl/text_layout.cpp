/*
 * Turns a string into textured quads in two stages. The text is first decoded, split at newlines
 * and broken into lines, with pen positions in the atlas's base pixels; then the lines are scaled
 * to the font size, aligned in the rect and turned into quads. Texture coordinates stay in atlas
 * pixels until the end, when they are divided by the atlas size.
 */
#include "platform/render/gl/text_layout.h"

#include "platform/render/gl/glyph_atlas.h"
#include "platform/ui/utf8.h"

#include <span>

namespace hw::gl {

namespace {

struct PlacedGlyph {
    char32_t codePoint;
    float x;  // pen position, in base pixels from the line start
};

struct Line {
    std::vector<PlacedGlyph> glyphs;
};

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size();) out.push_back(ui::utf8::decode(text, pos));
    return out;
}

// Appends `chars` to the line at its pen position, with kerning against the glyph before.
void appendRun(GlyphAtlas& atlas, std::span<const char32_t> chars, Line& line, float& pen) {
    for (char32_t c : chars) {
        if (!line.glyphs.empty()) pen += atlas.kerning(line.glyphs.back().codePoint, c);
        line.glyphs.push_back({c, pen});
        pen += atlas.glyph(c).advance;
    }
}

// Measures the run as if it started a line, so kerning against the glyph before it is not
// included.
float runWidth(GlyphAtlas& atlas, std::span<const char32_t> chars) {
    Line scratch;
    float pen = 0;
    appendRun(atlas, chars, scratch, pen);
    return pen;
}

// Breaks one paragraph (no "\n") into lines no wider than maxWidth base pixels (when > 0):
// words move to the next line whole; a word wider than a line breaks between letters.
void breakParagraph(GlyphAtlas& atlas, std::span<const char32_t> chars, float maxWidth,
                    std::vector<Line>& lines) {
    Line line;
    float pen = 0;
    auto finishLine = [&] {
        lines.push_back(std::move(line));
        line = {};
        pen = 0;
    };
    std::size_t i = 0;
    while (i < chars.size()) {
        // Takes a run of either spaces only or non-spaces only, so a word is measured whole.
        std::size_t end = i;
        const bool space = chars[i] == ' ';
        while (end < chars.size() && (chars[end] == ' ') == space) ++end;
        std::span<const char32_t> run = chars.subspan(i, end - i);
        i = end;
        // Spaces are added even past the edge; only a word can cause a break. A maxWidth of 0
        // turns breaking off.
        if (space || maxWidth <= 0 || pen + runWidth(atlas, run) <= maxWidth) {
            appendRun(atlas, run, line, pen);
            continue;
        }
        if (!line.glyphs.empty()) {
            // Spaces at the end of a broken line are dropped.
            while (!line.glyphs.empty() && line.glyphs.back().codePoint == ' ')
                line.glyphs.pop_back();
            finishLine();
        }
        // Places the word letter by letter on the fresh line. With maxWidth 10, letters 4 wide and
        // no kerning, "abcde" becomes "ab", "cd", "e", because a third letter would reach 12. A
        // letter wider than the line still goes on an empty one, so the loop moves on.
        for (std::size_t c = 0; c < run.size(); ++c) {
            const float advance = atlas.glyph(run[c]).advance;
            if (!line.glyphs.empty() && pen + advance > maxWidth) finishLine();
            appendRun(atlas, run.subspan(c, 1), line, pen);
        }
    }
    // Runs for an empty paragraph as well, which keeps blank lines and means there is at least one
    // line.
    lines.push_back(std::move(line));
}

// Trailing spaces do not count, so they do not shift centred or right-aligned lines; leading ones
// do.
float visibleWidth(GlyphAtlas& atlas, const Line& line) {
    float width = 0;
    for (const PlacedGlyph& g : line.glyphs) {
        if (g.codePoint != ' ') width = g.x + atlas.glyph(g.codePoint).advance;
    }
    return width;
}

// Relies on the anchors being numbered row by row in threes: 5 is column 2, row 1, so middle
// right.
int column(ui::TextAnchor a) {
    return int(a) % 3;
}  // 0 left, 1 centre, 2 right
int row(ui::TextAnchor a) {
    return int(a) / 3;
}  // 0 upper, 1 middle, 2 lower

}  // namespace

std::vector<GlyphQuad> layoutText(GlyphAtlas& atlas, const TextLayoutInput& in) {
    std::vector<GlyphQuad> quads;
    if (in.text.empty() || in.fontSize <= 0) return quads;
    const float scale = in.fontSize / GlyphAtlas::kBasePixels;
    const float maxWidth = in.wrap ? in.rect.width / scale : 0;

    std::vector<Line> lines;
    const std::vector<char32_t> chars = decode(in.text);
    std::size_t start = 0;
    // Runs one step past the last character to close the final paragraph. "a\n\nb" gives "a", an
    // empty paragraph and "b".
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i] == '\n') {
            breakParagraph(atlas, std::span<const char32_t>(chars).subspan(start, i - start),
                           maxWidth, lines);
            start = i + 1;
        }
    }

    const float lineHeight = (atlas.ascent() - atlas.descent() + atlas.lineGap()) * scale;
    // The line gap counts between lines but not below the last one.
    const float blockHeight =
        lineHeight * float(lines.size() - 1) + (atlas.ascent() - atlas.descent()) * scale;
    const ui::Rect& r = in.rect;
    // y points up, so this is the block's upper edge. For a rect from 0 to 100 and a block 40 high
    // it is 100, 70 or 40 for upper, middle and lower.
    float top = r.y + r.height;
    if (row(in.alignment) == 1) top = r.y + r.height * 0.5f + blockHeight * 0.5f;
    if (row(in.alignment) == 2) top = r.y + blockHeight;

    const float clipLeft = r.x, clipRight = r.x + r.width;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float baseline = top - atlas.ascent() * scale - lineHeight * float(li);
        const float width = visibleWidth(atlas, line) * scale;
        float left = r.x;
        if (column(in.alignment) == 1) left = r.x + (r.width - width) * 0.5f;
        if (column(in.alignment) == 2) left = r.x + r.width - width;
        for (const PlacedGlyph& pg : line.glyphs) {
            const GlyphAtlas::Glyph& g = atlas.glyph(pg.codePoint);
            // A glyph without pixels needs no quad; its advance is already in the positions of the
            // glyphs after it.
            if (g.width == 0) continue;
            GlyphQuad q;
            q.min = Vec2(left + (pg.x + g.offset.x) * scale,
                         baseline + (g.offset.y - g.height) * scale);
            q.max = Vec2(q.min.x + g.width * scale, baseline + g.offset.y * scale);
            // Atlas rows run downwards while y runs up, so the quad's bottom takes the glyph's
            // last row.
            q.uvMin = Vec2(float(g.x), float(g.y + g.height));
            q.uvMax = Vec2(float(g.x + g.width), float(g.y));
            if (!in.wrap) {
                if (q.max.x <= clipLeft || q.min.x >= clipRight) continue;
                // Atlas pixels per canvas unit, taken before either edge moves. A quad from 90 to
                // 110 with u from 40 to 50 has 0.5; clipped at 100, its right u becomes 50 - 10 *
                // 0.5 = 45.
                const float du = (q.uvMax.x - q.uvMin.x) / (q.max.x - q.min.x);
                if (q.min.x < clipLeft) {
                    q.uvMin.x += (clipLeft - q.min.x) * du;
                    q.min.x = clipLeft;
                }
                if (q.max.x > clipRight) {
                    q.uvMax.x -= (q.max.x - clipRight) * du;
                    q.max.x = clipRight;
                }
            }
            quads.push_back(q);
        }
    }
    // Atlas pixels to texture coordinates, now that every glyph has its place.
    const Vec2 size(float(atlas.width()), float(atlas.height()));
    for (GlyphQuad& q : quads) {
        q.uvMin /= size;
        q.uvMax /= size;
    }
    return quads;
}

}  // namespace hw::gl
