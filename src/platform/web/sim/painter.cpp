/*
 * Draws the simulated pages and the keyboard into an RGBA8 buffer. A paint call wraps the caller's
 * buffer in a short-lived Canvas, fills the whole background and then draws shapes and text in
 * order, later ones covering earlier ones. Positions stay fractions of the page until they are
 * drawn, when they become pixels. Glyphs that are not ready yet are counted along the way, and
 * that count decides what the document and keyboard painters return.
 */
#include "platform/web/sim/painter.h"

#include "platform/text/text_painter.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace hw::web::sim {
namespace {

// Writes through a reference to the caller's pixels, so it must not outlive them. Text needs
// useText first; without it, drawing text does nothing and measuring gives zeros.
class Canvas {
public:
    Canvas(PageSize size, std::vector<std::uint8_t>& pixels) : size_(size), pixels_(pixels) {
        // Sizes the buffer but does not clear it: a reused one still holds the old picture, so a
        // painter must fill the whole page first.
        pixels_.resize(static_cast<std::size_t>(size.width) * size.height * 4);
    }

    void fill(Color c) { fillPixels(0, 0, size_.width, size_.height, c); }

    // A rectangle in fractions of the page's width and height.
    void fillRect(float x, float y, float w, float h, Color c) {
        // Edges are rounded, not widths, so rectangles that share an edge meet without a gap or
        // overlap: at 101 pixels, 0 to 0.5 ends at 51 and 0.5 to 1 starts there.
        const auto px = [&](float f, int extent) {
            return static_cast<int>(std::lround(f * static_cast<float>(extent)));
        };
        fillPixels(px(x, size_.width), px(y, size_.height), px(x + w, size_.width),
                   px(y + h, size_.height), c);
    }

    void frameRect(const SimRect& r, float thickness, Color c) {
        // `thickness` is a fraction of the width; times width / height it becomes the same number
        // of pixels as a fraction of the height. At 1000 x 500, 0.002 of the width is 2 pixels,
        // and so is 0.004 of the height.
        const float tx = thickness, ty = thickness * aspect();
        fillRect(r.x, r.y, r.width, ty, c);
        fillRect(r.x, r.y + r.height - ty, r.width, ty, c);
        fillRect(r.x, r.y, tx, r.height, c);
        fillRect(r.x + r.width - tx, r.y, tx, r.height, c);
    }

    // Height over width, to keep marks square.
    float aspect() const {
        return static_cast<float>(size_.width) / static_cast<float>(std::max(size_.height, 1));
    }

    // Text in a rectangle in fractions of the page, at a size in fractions of its height;
    // nothing without fonts. Returns the block laid out (line origins in pixels, y up).
    std::optional<text::TextBlock> text(std::string_view s, float size, const SimRect& r, Color ink,
                                        text::TextAnchor alignment = text::TextAnchor::UpperLeft,
                                        bool wrap = true, float scroll = 0) {
        if (!painter_ || s.empty()) return std::nullopt;
        const auto w = static_cast<float>(size_.width), h = static_cast<float>(size_.height);
        text::TextBlock block =
            painter_->draw(s, size * h, {r.x * w, r.y * h, r.width * w, r.height * h}, ink,
                           alignment, wrap, scroll * w);
        pendingGlyphs_ += block.pendingGlyphs;
        return block;
    }
    // Whether every glyph of the texts drawn so far was there to draw.
    bool complete() const { return pendingGlyphs_ == 0; }
    // The width of a text at a size in fractions of the page's height, in fractions of its
    // width, and the x of the caret at a byte offset (0 without fonts).
    std::pair<float, float> measure(std::string_view s, float size, std::size_t caret) const {
        if (!text_) return {0, 0};
        const auto w = static_cast<float>(size_.width), h = static_cast<float>(size_.height);
        const auto layout = text_->layouts().layout(s, size * h);
        float x = layout->width;
        // The first caret position at or after the byte offset wins; with none, x stays at the
        // full width of the text.
        for (const text::Caret& c : layout->logicalCarets) {
            if (c.offset >= caret) {
                x = c.x;
                break;
            }
        }
        return {layout->width / w, x / w};
    }
    void useText(text::TextSystem* system) {
        text_ = system;
        if (system) painter_.emplace(*system, size_.width, size_.height, pixels_);
    }

private:
    // Clamping to the page lets callers pass shapes scrolled partly or wholly out of view; an
    // empty or reversed range draws nothing. Pixels are overwritten, alpha included, not blended.
    void fillPixels(int x0, int y0, int x1, int y1, Color c) {
        x0 = std::clamp(x0, 0, size_.width);
        x1 = std::clamp(x1, 0, size_.width);
        y0 = std::clamp(y0, 0, size_.height);
        y1 = std::clamp(y1, 0, size_.height);
        const std::uint8_t rgba[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
        for (int y = y0; y < y1; ++y) {
            std::uint8_t* row = pixels_.data() + (static_cast<std::size_t>(y) * size_.width) * 4;
            for (int x = x0; x < x1; ++x) std::copy(rgba, rgba + 4, row + x * 4);
        }
    }
    static std::uint8_t byte(float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    }

    PageSize size_;
    std::vector<std::uint8_t>& pixels_;
    text::TextSystem* text_ = nullptr;
    std::optional<text::TextPainter> painter_;
    std::size_t pendingGlyphs_ = 0;
};

Color shade(Color c, float f) {
    return Color(c.r * f, c.g * f, c.b * f, 1);
}

constexpr Color kInk{0.2f, 0.2f, 0.22f, 1};
constexpr Color kLink{0.1f, 0.35f, 0.85f, 1};
constexpr Color kFocus{0.15f, 0.5f, 1.0f, 1};

void paintField(Canvas& canvas, const SimField& field, const std::string& text, bool focused,
                std::size_t caret, float scroll) {
    SimRect r = field.rect;
    r.y -= scroll;
    canvas.fillRect(r.x, r.y, r.width, r.height, Color::white());
    canvas.frameRect(r, 0.002f, focused ? kFocus : Color(0.7f, 0.7f, 0.7f, 1));
    // The text inside a margin, scrolled so that the caret stays in view.
    const float size = r.height * 0.55f;
    // The margin is 0.4 of the text size; dividing by the aspect turns a fraction of the height
    // into one of the width.
    const float margin = size * 0.4f / canvas.aspect();
    const SimRect inner{r.x + margin, r.y, r.width - 2 * margin, r.height};
    const auto [width, caretX] = canvas.measure(text, size, caret);
    // Moves the text left just enough to bring the caret to the inner right edge: with width 1.2,
    // inner width 0.8 and the caret at 1.0 the shift is 0.2; with the caret at 0.5 it is 0. The
    // max keeps the upper bound from falling below the lower one, which std::clamp requires.
    const float shift = std::clamp(caretX - inner.width, 0.0f, std::max(0.0f, width - inner.width));
    canvas.text(text, size, inner, kInk, text::TextAnchor::MiddleLeft, false, shift);
    if (focused) {
        canvas.fillRect(inner.x + caretX - shift, r.y + r.height * 0.2f, 0.002f, r.height * 0.6f,
                        kInk);
    }
}

}  // namespace

void paintBlank(PageSize size, std::vector<std::uint8_t>& pixels) {
    Canvas(size, pixels).fill(Color::white());
}

bool paintDocument(const SimDocument& doc, PageSize size, std::vector<std::uint8_t>& pixels,
                   text::TextSystem* text) {
    Canvas canvas(size, pixels);
    canvas.useText(text);
    if (doc.isErrorPage()) {
        canvas.fill(Color(0.98f, 0.91f, 0.9f, 1));
        canvas.fillRect(0.4f, 0.3f, 0.2f, 0.2f * canvas.aspect(), Color(0.75f, 0.2f, 0.2f, 1));
        canvas.text(doc.error, 0.05f, {0.1f, 0.65f, 0.8f, 0.3f}, kInk,
                    text::TextAnchor::UpperCenter);
        return canvas.complete();
    }
    const SimPageContent& page = *doc.pageContent;
    const float scroll = doc.scroll;
    canvas.fill(page.color);
    canvas.fillRect(0, -scroll, 1, 0.1f, shade(page.color, 0.8f));
    canvas.text(page.title, 0.05f, {0.05f, -scroll, 0.9f, 0.1f}, kInk, text::TextAnchor::MiddleLeft,
                false);
    canvas.text(page.text, 0.035f, {0.05f, 0.13f - scroll, 0.9f, 0.85f}, kInk);
    for (const SimLink& link : page.links) {
        canvas.fillRect(link.rect.x, link.rect.y - scroll, link.rect.width, link.rect.height,
                        kLink);
    }
    // The document's fieldTexts and carets run parallel to the page's fields. The index is
    // compared as an int because focusedField is negative when no field has the focus.
    for (std::size_t i = 0; i < page.fields.size(); ++i) {
        paintField(canvas, page.fields[i], doc.fieldTexts[i],
                   doc.focusedField == static_cast<int>(i), doc.carets[i], scroll);
    }
    if (page.height > 1) {
        // Page height and scroll are counted in view heights: a page 4 high gets a thumb of 0.25,
        // and a scroll of 3 puts it at 0.75, flush with the bottom.
        const float thumb = 1 / page.height;
        canvas.fillRect(0.99f, scroll / page.height, 0.01f, thumb, Color(0.6f, 0.6f, 0.6f, 1));
    }
    return canvas.complete();
}

std::string keyLabel(const KeyCap& key, bool shift) {
    if (key.key.empty()) return "\u21E7";  // Shift
    if (key.key == "Backspace") return "\u232B";
    if (key.key == "ArrowLeft") return "\u2190";
    if (key.key == "ArrowRight") return "\u2192";
    if (key.key == "Enter") return "\u23CE";
    return shift ? key.shifted : key.key;
}

bool paintKeyboard(const KeyboardLayout& layout, bool shift, PageSize size,
                   std::vector<std::uint8_t>& pixels, text::TextSystem* text) {
    Canvas canvas(size, pixels);
    canvas.useText(text);
    canvas.fill(Color(0.16f, 0.17f, 0.19f, 1));
    const float gap = 0.004f;
    for (std::size_t r = 0; r < layout.rows().size(); ++r) {
        for (std::size_t c = 0; c < layout.rows()[r].size(); ++c) {
            const KeyCap& key = layout.rows()[r][c];
            const SimRect rect = layout.rectOf(r, c);
            Color face(0.38f, 0.4f, 0.44f, 1);
            // Shift is told by its empty key string and lights up while on; key strings longer
            // than one byte are the named keys, drawn darker than the characters.
            if (key.key.empty()) {
                face = shift ? kFocus : Color(0.28f, 0.3f, 0.33f, 1);
            } else if (key.key.size() > 1) {
                face = Color(0.28f, 0.3f, 0.33f, 1);
            }
            const float gy = gap * canvas.aspect();
            canvas.fillRect(rect.x + gap, rect.y + gy, rect.width - 2 * gap, rect.height - 2 * gy,
                            face);
            canvas.text(keyLabel(key, shift), rect.height * 0.45f, rect,
                        Color(0.95f, 0.95f, 0.97f, 1), text::TextAnchor::MiddleCenter, false);
        }
    }
    return canvas.complete();
}

}  // namespace hw::web::sim
