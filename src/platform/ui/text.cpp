/*
 * Keeps a text's laid-out block between draws. block compares the current fields and rect with the
 * key copied at the last layout, and lays the text out again when they differ. The caret fields
 * are not in the key, so a blinking caret costs no new layout.
 */
#include "platform/ui/text.h"

#include "platform/io/reflection.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_module.h"

namespace hw::ui {
namespace {
using text::TextAnchor;
}  // namespace

void registerText(io::Registry& registry) {
    io::registerEnum<TextAnchor>(registry, "TextAnchor",
                                 {{"UpperLeft", TextAnchor::UpperLeft},
                                  {"UpperCenter", TextAnchor::UpperCenter},
                                  {"UpperRight", TextAnchor::UpperRight},
                                  {"MiddleLeft", TextAnchor::MiddleLeft},
                                  {"MiddleCenter", TextAnchor::MiddleCenter},
                                  {"MiddleRight", TextAnchor::MiddleRight},
                                  {"LowerLeft", TextAnchor::LowerLeft},
                                  {"LowerCenter", TextAnchor::LowerCenter},
                                  {"LowerRight", TextAnchor::LowerRight}});
    io::registerComponent<Text>(registry, "Text")
        .base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap);
}

const text::TextBlock& Text::block(text::TextSystem& system) const {
    const Rect rect = rectTransform().rect();
    const BlockKey* k = blockKey_ ? &*blockKey_ : nullptr;
    const bool same = k && k->text == text && k->fontSize == fontSize &&
                      k->alignment == alignment && k->wrap == wrap && k->x == rect.x &&
                      k->y == rect.y && k->width == rect.width && k->height == rect.height &&
                      k->scroll == scrollX;
    // Glyphs that were still being made may have arrived.
    const std::uint64_t generation = system.glyphs().generation();
    // A complete block ignores new generations. One laid out at generation 7 with glyphs pending
    // is kept while the generation stays 7 and made again at 8.
    if (!same || (block_.pendingGlyphs > 0 && generation != blockGeneration_)) {
        // The generation was read before the layout, so if it moves on during layoutText, the
        // stored number is behind and the next call tries again while glyphs are pending.
        blockGeneration_ = generation;
        const text::TextRect area{rect.x, rect.y, rect.width, rect.height};
        block_ = text::layoutText(system, {text, float(fontSize), alignment, wrap, area, scrollX});
        blockKey_ = BlockKey{text,   fontSize,   alignment,   wrap,   rect.x,
                             rect.y, rect.width, rect.height, scrollX};
    }
    return block_;
}

}  // namespace hw::ui
