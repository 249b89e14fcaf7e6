#pragma once
// FontCollection: the fonts text is drawn with, found through fontconfig. The UI font (DejaVu
// Sans by default) comes first. A run of text in one script (and one direction) is drawn in the
// first font that covers all of it, so its letters join and match: the UI font, else a font
// found for that script before, else the first one fontconfig ranks for the run. Only a run no
// single font covers goes cluster by cluster: each cluster to the first font that covers every
// code point of it (Noto for other scripts, Noto Color Emoji for emoji shown as pictures). A
// cluster no installed font covers is drawn with the UI font's missing-glyph box.
//
// The user's language steers the choice where fonts differ by region: Han characters come from
// the CJK face of that language's region (Simplified Chinese forms for zh-CN, Japanese for ja).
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
    // The user's language, a BCP 47 tag ("zh-CN", "ja", "ko"); empty: the process's locale
    // (uiLanguageFromLocale).
    std::string language;
};

// A cluster shown as a picture: emoji presentation by default (😀, flags) or asked for with
// U+FE0F; U+FE0E asks for the text form.
bool isEmojiPresentation(std::u32string_view cluster);

// The language of the process's locale as a BCP 47 tag: LC_ALL, else LC_MESSAGES, else LANG
// ("zh_CN.UTF-8" gives "zh-CN"); "en" for the C and POSIX locales or none.
std::string uiLanguageFromLocale();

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
    // The one font for a run of one script (an ISO 15924 tag as HarfBuzz gives it) that covers
    // every code point of it; nullopt when no font does. Emoji shown as pictures do not belong
    // in a run: they take fontFor.
    std::optional<FontId> fontForRun(std::u32string_view run, std::uint32_t script);
    // The language fonts are chosen and text is shaped for (BCP 47).
    const std::string& language() const { return language_; }
    const Font& font(FontId id) const { return *fonts_[id]; }
    std::size_t size() const { return fonts_.size(); }
    FT_LibraryRec_* library() const { return library_; }

private:
    // fontFor without the answers kept for single code points.
    FontId resolve(std::u32string_view cluster);
    bool covers(const Font& font, std::u32string_view cluster) const;
    // The first font fontconfig ranks for the code points that covers all of them (a colour
    // one for emoji); nullopt when none does.
    std::optional<FontId> search(std::u32string_view chars, bool emoji);
    // The font's id (the loaded one when it is loaded already); nullopt when it cannot be read.
    std::optional<FontId> load(const std::filesystem::path& file, int index, bool colour);

    FontOptions options_;
    std::string language_;
    _FcConfig* config_ = nullptr;
    FT_LibraryRec_* library_ = nullptr;
    std::vector<std::unique_ptr<Font>> fonts_;
    // Fontconfig's answer per cluster that the loaded fonts did not cover.
    std::map<std::u32string, FontId, std::less<>> searched_;
    // The answer for every cluster of one code point asked for so far (most clusters are one):
    // fonts are only ever added after the others, so an answer stays right.
    std::unordered_map<char32_t, FontId> single_;
    // Per script, the fonts runs of it were found in, in the order found: a new run of the
    // script tries them before asking fontconfig.
    std::unordered_map<std::uint32_t, std::vector<FontId>> runFonts_;
    // Runs that none of those covered, with fontconfig's answer; starts afresh once it holds
    // kSearchedRuns.
    static constexpr std::size_t kSearchedRuns = 1024;
    std::unordered_map<std::u32string, std::optional<FontId>> searchedRuns_;
};

}  // namespace hw::text
