#pragma once
// The text stack on the machine's fonts (DejaVu Sans, the Noto fonts), made once per test
// program: fontconfig's first scan is the slow part.

#include "platform/text/font_collection.h"
#include "platform/text/glyph_cache.h"
#include "platform/text/text_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace hw::text::test {

class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fonts = std::make_unique<FontCollection>();
        glyphs = std::make_unique<GlyphCache>(*fonts);
        typesetter = std::make_unique<Typesetter>(*fonts, *glyphs);
    }
    static void TearDownTestSuite() {
        typesetter.reset();
        glyphs.reset();
        fonts.reset();
    }
    static TextLayout layout(std::string_view text, float size = 20) {
        return typesetter->layout(text, size);
    }
    static const std::string& family(FontId id) { return fonts->font(id).family; }

    static inline std::unique_ptr<FontCollection> fonts;
    static inline std::unique_ptr<GlyphCache> glyphs;
    static inline std::unique_ptr<Typesetter> typesetter;
};

}  // namespace hw::text::test
