#pragma once
// GlyphAtlas: the glyphs of one TrueType font as signed-distance fields packed into one
// single-channel image, for drawing UI text at any size and distance.
//
// Each glyph is rendered once, the first time it is asked for, at kBasePixels per em with
// kPadding pixels of distance field around it (0.5 = on the outline). The atlas grows
// downwards when it is full; glyph rectangles are kept in pixels, so they stay valid.
// Metrics are in pixels at kBasePixels per em, y up.
//
// Main thread only.

#include "platform/engine/math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace hw::render {
class Texture;
}  // namespace hw::render

namespace hw::gl {

class GlyphAtlas {
public:
    static constexpr float kBasePixels = 48;
    static constexpr int kPadding = 6;

    struct Glyph {
        // Rectangle in the atlas, in pixels, row 0 at the top.
        int x = 0, y = 0, width = 0, height = 0;
        // From the pen on the baseline to the bitmap's top left corner (x right, y up).
        Vec2 offset{0};
        float advance = 0;
    };

    // Reads the font; throws std::runtime_error naming the file when it cannot be read or is
    // not a TrueType font.
    explicit GlyphAtlas(const std::filesystem::path& fontFile);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // DejaVu Sans from fonts-dejavu-core.
    static std::filesystem::path defaultFontFile();

    // The glyph of a code point (the font's missing-glyph box when it has none).
    const Glyph& glyph(char32_t codePoint);
    float kerning(char32_t left, char32_t right) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineGap() const { return lineGap_; }

    int width() const { return width_; }
    int height() const { return height_; }
    // The atlas as a texture for the text shader (the distance in every channel), brought up
    // to date with the glyphs added so far.
    const render::Texture& texture();

private:
    struct Font;
    bool place(int w, int h, int& x, int& y);

    std::unique_ptr<Font> font_;
    float scale_ = 1;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int width_ = 1024, height_ = 256;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    bool changed_ = true;
    std::unique_ptr<render::Texture> texture_;
};

}  // namespace hw::gl
