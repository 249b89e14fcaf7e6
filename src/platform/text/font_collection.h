#pragma once
// FontCollection: the fonts text is drawn with, found through fontconfig. The UI font (DejaVu
// Sans by default) comes first; a cluster it cannot draw goes to the first font that fontconfig
// ranks for it and that covers every code point of the cluster (Noto for other scripts, Noto
// Color Emoji for emoji shown as pictures). A cluster no installed font covers is drawn with
// the UI font's missing-glyph box.
//
// The collection owns the FreeType library, every face it loaded and their HarfBuzz fonts;
// fonts are loaded on first use and stay until the collection goes. Ids are indices, 0 is the
// UI font. Fontconfig answers are cached per cluster, so only the first appearance of a script
// asks fontconfig. One thread at a time (the UI's, in the engine).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;
struct _FcConfig;

namespace hw::text {

using FontId = std::uint32_t;

struct FontOptions {
    std::string uiFamily = "DejaVu Sans";
    // A fontconfig configuration file to use instead of the system's (a machine with other
    // fonts, a test that sees only some); empty for the system configuration.
    std::filesystem::path configFile;
};

struct Font {
    std::filesystem::path file;
    int faceIndex = 0;
    std::string family;
    FT_FaceRec_* face = nullptr;
    // Scaled to font units: positions from HarfBuzz times pixels per em / unitsPerEm.
    hb_font_t* shaper = nullptr;
    int unitsPerEm = 1;
    // Has colour glyphs (bitmap strikes or colour layers): drawn from RGBA images.
    bool colour = false;
    // Ascent and descent (negative) in font units.
    int ascender = 0, descender = 0;
};

class FontCollection {
public:
    // Loads the UI font; throws std::runtime_error naming the configuration or the family when
    // fontconfig cannot be set up or finds no font at all.
    explicit FontCollection(FontOptions options = {});
    ~FontCollection();
    FontCollection(const FontCollection&) = delete;
    FontCollection& operator=(const FontCollection&) = delete;

    static constexpr FontId kUiFont = 0;

    // The font for one grapheme cluster (its code points): an emoji presentation cluster
    // prefers a colour font, every other one the UI font; kUiFont when nothing covers it.
    FontId fontFor(std::u32string_view cluster);
    const Font& font(FontId id) const { return *fonts_[id]; }
    std::size_t size() const { return fonts_.size(); }
    FT_LibraryRec_* library() const { return library_; }

private:
    // fontFor without the answers kept for single code points.
    FontId resolve(std::u32string_view cluster);
    bool covers(const Font& font, std::u32string_view cluster) const;
    FontId search(std::u32string_view cluster, bool emoji);
    // The font's id (the loaded one when it is loaded already); nullopt when it cannot be read.
    std::optional<FontId> load(const std::filesystem::path& file, int index, bool colour);

    FontOptions options_;
    _FcConfig* config_ = nullptr;
    FT_LibraryRec_* library_ = nullptr;
    std::vector<std::unique_ptr<Font>> fonts_;
    // Fontconfig's answer per cluster that the loaded fonts did not cover.
    std::map<std::u32string, FontId, std::less<>> searched_;
    // The answer for every cluster of one code point asked for so far (most clusters are one):
    // fonts are only ever added after the others, so an answer stays right.
    std::unordered_map<char32_t, FontId> single_;
};

}  // namespace hw::text
