#include "platform/text/text_block.h"

#include "platform/text/bidi.h"
#include "platform/text/grapheme.h"
#include "platform/text/internal/line_break.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hw::text {

namespace {

struct Range {
    std::size_t begin = 0, end = 0;
};

int row(TextAnchor a) {
    return int(a) / 3;
}  // 0 upper, 1 middle, 2 lower

// Breaks one paragraph (bytes [begin, end) of `s`, no "\n") into lines no wider than
// `maxWidth` (when > 0), at the paragraph's line break opportunities. Each piece between two
// opportunities is a word with the spaces after it; widths come from the pieces' own layouts
// (cached, so a paragraph that grows by a word measures one word). A line's trailing spaces
// do not count against the width and are dropped; a word wider than a line breaks between
// clusters.
// Stops once `lines` holds `maxLines`.
void breakParagraph(LayoutCache& layouts, std::string_view s, Range paragraph, float size,
                    bool rightToLeft, float maxWidth, std::size_t maxLines,
                    std::vector<Range>& lines) {
    if (maxWidth <= 0 || paragraph.begin == paragraph.end) {
        lines.push_back(paragraph);
        return;
    }
    const auto width = [&](std::size_t from, std::size_t to) {
        return from == to ? 0.0f
                          : layouts.layout(s.substr(from, to - from), size, rightToLeft)->width;
    };
    const auto trimmed = [&](std::size_t from, std::size_t to) {
        while (to > from && s[to - 1] == ' ') --to;
        return to;
    };
    Range line{paragraph.begin, paragraph.begin};
    float pen = 0;
    const auto finish = [&] {
        lines.push_back({line.begin, trimmed(line.begin, line.end)});
        pen = 0;
    };
    const std::string_view text = s.substr(paragraph.begin, paragraph.end - paragraph.begin);
    std::size_t i = paragraph.begin;
    for (const std::size_t opportunity : lineBreakOpportunities(text)) {
        if (lines.size() >= maxLines) return;
        const std::size_t end = paragraph.begin + opportunity;
        const std::size_t visible = trimmed(i, end);
        const float w = width(i, visible);
        if (line.end != line.begin && pen + w > maxWidth) {
            finish();
            line = {i, i};
        }
        if (line.end == line.begin && w > maxWidth) {
            // A word wider than a line: as many clusters per line as fit, one at least.
            const std::vector<std::size_t> cuts = graphemeBoundaries(s.substr(i, visible - i));
            std::size_t from = 0;
            for (std::size_t c = 2; c < cuts.size() && lines.size() < maxLines; ++c) {
                if (width(i + cuts[from], i + cuts[c]) > maxWidth) {
                    line = {i + cuts[from], i + cuts[c - 1]};
                    finish();
                    from = c - 1;
                }
            }
            line = {i + cuts[from], end};
            pen = width(line.begin, end);
        } else {
            line.end = end;
            pen += width(i, end);
        }
        i = end;
    }
    if (lines.size() < maxLines) lines.push_back({line.begin, trimmed(line.begin, line.end)});
}

// Clips a quad to [left, right] in x, moving its texture coordinates along; false when nothing
// is left.
bool clip(GlyphQuad& q, float left, float right) {
    if (q.max.x <= left || q.min.x >= right) return false;
    const float du = (q.uvMax.x - q.uvMin.x) / (q.max.x - q.min.x);
    if (q.min.x < left) {
        q.uvMin.x += (left - q.min.x) * du;
        q.min.x = left;
    }
    if (q.max.x > right) {
        q.uvMax.x -= (q.max.x - right) * du;
        q.max.x = right;
    }
    return true;
}

}  // namespace

int alignedColumn(TextAnchor alignment, bool rightToLeft) {
    const int column = int(alignment) % 3;
    return column == 0 && rightToLeft ? 2 : column;
}

TextBlock layoutText(TextSystem& system, const TextLayoutInput& in) {
    TextBlock block;
    if (in.fontSize <= 0) return block;
    LayoutCache& layouts = system.layouts();
    const float size = in.fontSize;

    // Every line with the direction of its paragraph, up to the bound.
    std::vector<std::pair<Range, bool>> ranges;
    const float maxWidth = in.wrap ? in.rect.width : 0;
    std::vector<Range> lines;
    const auto breakLines = [&](std::size_t maxLines) {
        ranges.clear();
        std::size_t start = 0;
        for (std::size_t i = 0; i <= in.text.size() && ranges.size() < maxLines; ++i) {
            if (i == in.text.size() || in.text[i] == '\n') {
                const bool rightToLeft =
                    strongDirection(in.text.substr(start, i - start)).value_or(false);
                lines.clear();
                breakParagraph(layouts, in.text, {start, i}, size, rightToLeft, maxWidth,
                               maxLines - ranges.size(), lines);
                for (const Range& r : lines) ranges.emplace_back(r, rightToLeft);
                start = i + 1;
            }
        }
    };
    std::size_t maxLines = std::numeric_limits<std::size_t>::max();
    if (in.maxHeight > 0 && row(in.alignment) == 0) {
        // Lines are spaced by the first line's height: break that one first to know it.
        breakLines(1);
        const auto& [r, rightToLeft] = ranges.front();
        const auto first =
            layouts.layout(in.text.substr(r.begin, r.end - r.begin), size, rightToLeft);
        const float lineHeight = first->ascent - first->descent;
        if (lineHeight > 0) {
            maxLines = static_cast<std::size_t>(std::ceil(in.maxHeight / lineHeight)) + 1;
        }
    }
    breakLines(maxLines);

    for (const auto& [r, rightToLeft] : ranges) {
        TextLine line;
        line.layout = layouts.layout(in.text.substr(r.begin, r.end - r.begin), size, rightToLeft);
        line.begin = r.begin;
        block.lines.push_back(std::move(line));
    }
    const TextLayout& first = *block.lines.front().layout;
    const float lineHeight = first.ascent - first.descent;
    const float blockHeight = lineHeight * float(block.lines.size());
    const TextRect& rect = in.rect;
    float top = rect.y + rect.height;
    if (row(in.alignment) == 1) top = rect.y + rect.height * 0.5f + blockHeight * 0.5f;
    if (row(in.alignment) == 2) top = rect.y + blockHeight;

    const std::vector<AtlasPage>& pages = system.glyphs().pages();
    for (std::size_t li = 0; li < block.lines.size(); ++li) {
        TextLine& line = block.lines[li];
        const TextLayout& layout = *line.layout;
        block.pendingGlyphs += layout.pendingGlyphs;
        float left = rect.x;
        const int column = alignedColumn(in.alignment, layout.rightToLeft);
        if (column == 1) left = rect.x + (rect.width - layout.width) * 0.5f;
        if (column == 2) left = rect.x + rect.width - layout.width;
        line.origin = Vec2(left - in.scroll, top - layout.ascent - lineHeight * float(li));
        for (const PositionedGlyph& g : layout.glyphs) {
            if (g.image.page < 0) continue;
            const AtlasPage& page = pages[std::size_t(g.image.page)];
            const float w = float(page.width), h = float(page.height);
            GlyphQuad q;
            q.page = g.image.page;
            q.min = line.origin + Vec2(g.left, g.top - g.height);
            q.max = line.origin + Vec2(g.left + g.width, g.top);
            q.uvMin = Vec2(float(g.image.x) / w, 1 - float(g.image.y + g.image.height) / h);
            q.uvMax = Vec2(float(g.image.x + g.image.width) / w, 1 - float(g.image.y) / h);
            if (!in.wrap && !clip(q, rect.x, rect.x + rect.width)) continue;
            block.quads.push_back(q);
        }
    }
    return block;
}

}  // namespace hw::text
