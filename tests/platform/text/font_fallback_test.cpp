/*
 * Checks font lookup and text layout where few or no fonts can be found, by giving FontCollection
 * a fontconfig file written for the test. The fixture writes that file and a private cache below
 * the temporary directory and removes both afterwards. Its path member is empty until
 * configWithFonts has run, so that call comes before any other use of it. One test follows a
 * string through collection, glyph cache and typesetter; the other expects construction to throw
 * an error that names what was not found.
 */
#include "platform/text/font_collection.h"
#include "platform/text/glyph_cache.h"
#include "platform/text/text_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace hw::text {
namespace {

namespace fs = std::filesystem;

// A fontconfig configuration that sees only the fonts of `fontDir`, as on a machine where
// nothing but the UI font is installed.
class FontMachine : public ::testing::Test {
protected:
    fs::path configWithFonts(const fs::path& fontDir) {
        // The test's name is part of the path, which keeps tests of this fixture out of each
        // other's directories.
        dir_ = fs::temp_directory_path() /
               ("hw_fonts_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Also creates dir_ itself, without which the file below could not be opened.
        fs::create_directories(dir_ / "cache");
        const fs::path file = dir_ / "fonts.conf";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(file) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << fontDir.string()
                            << "</dir>\n  <cachedir>" << (dir_ / "cache").string()
                            << "</cachedir>\n</fontconfig>\n";
        return file;
    }
    ~FontMachine() override {
        // The overload with an error code reports a failed removal here instead of throwing out of
        // a destructor.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    fs::path dir_;
};

TEST_F(FontMachine, OnlyTheUiFontDrawsMissingGlyphBoxesForWhatItLacks) {
    FontCollection fonts(
        FontOptions{"DejaVu Sans", configWithFonts("/usr/share/fonts/truetype/dejavu")});
    EXPECT_EQ(fonts.font(FontCollection::kUiFont).family, "DejaVu Sans");
    GlyphCache glyphs(fonts);
    Typesetter typesetter(fonts, glyphs);
    // No font here covers the Han character; the emoji has only DejaVu's text form.
    const TextLayout l = typesetter.layout("a\u732B\U0001F600", 20);
    ASSERT_EQ(l.glyphs.size(), 3u);
    const PositionedGlyph& box = l.glyphs[1];
    EXPECT_EQ(box.font, FontCollection::kUiFont);
    EXPECT_EQ(box.glyph, 0u);  // the missing-glyph box
    EXPECT_GE(box.image.page, 0) << "the box is drawn";
    EXPECT_GT(box.width, 0);
    const PositionedGlyph& emoji = l.glyphs[2];
    EXPECT_EQ(emoji.font, FontCollection::kUiFont);
    EXPECT_NE(emoji.glyph, 0u);
    EXPECT_FALSE(emoji.image.colour);
    // Looking for the two other characters added no fallback font.
    EXPECT_EQ(fonts.size(), 1u);
    // One caret before each of the three characters and one after the last, although they take
    // eight bytes in UTF-8.
    EXPECT_EQ(l.logicalCarets.size(), 4u);
}

TEST_F(FontMachine, NoFontOrNoConfigurationIsAClearError) {
    const fs::path empty = fs::temp_directory_path() / "hw_fonts_none";
    fs::create_directories(empty);
    try {
        FontCollection fonts(FontOptions{"DejaVu Sans", configWithFonts(empty)});
        FAIL() << "a machine without fonts has no UI font";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("DejaVu Sans"), std::string::npos) << e.what();
    }
    // dir_ was set by the call above, so the directory exists and only the file is absent.
    const fs::path missing = dir_ / "missing.conf";
    try {
        FontCollection fonts(FontOptions{"DejaVu Sans", missing});
        FAIL() << "a missing configuration file is an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
    // This directory lies outside dir_, so the destructor would not remove it.
    fs::remove_all(empty);
}

}  // namespace
}  // namespace hw::text
