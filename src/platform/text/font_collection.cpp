/*
 * Chooses and loads the fonts that can draw given text. The constructor sets up fontconfig and
 * FreeType and loads the UI font, which must come first because its index becomes id 0. Lookups
 * try the loaded fonts, then remembered answers, and only then search, which walks fontconfig's
 * ranking and loads candidates. Loading appends to fonts_ and nothing is removed before
 * destruction, so ids stay valid and can be cached.
 */
#include "platform/text/font_collection.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace hw::text {
namespace {

// Code points that steer how neighbours are drawn and need no glyph of their own: joiners and
// variation selectors. A font need not map them to cover a cluster.
bool needsNoGlyph(char32_t c) {
    // Without this exemption U+2764 U+FE0F would fail in a font that has the heart but does not
    // map the selector.
    return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

std::string patternString(FcPattern* pattern, const char* key) {
    FcChar8* value = nullptr;
    // The string belongs to the pattern, so it is copied out; a missing key gives an empty string.
    if (FcPatternGetString(pattern, key, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

int patternInt(FcPattern* pattern, const char* key) {
    int value = 0;
    // A missing key leaves value at 0, which for FC_INDEX means the first face of the file.
    FcPatternGetInteger(pattern, key, 0, &value);
    return value;
}

bool patternBool(FcPattern* pattern, const char* key) {
    FcBool value = FcFalse;
    FcPatternGetBool(pattern, key, 0, &value);
    return value == FcTrue;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// "zh-CN" as fontconfig writes languages: "zh-cn".
std::string fontconfigLanguage(std::string_view tag) {
    std::string out;
    // tolower is undefined for negative values, hence the cast through unsigned char.
    for (char c : tag) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// The first variation selector in the cluster decides; without one, only the first code point's
// default counts. U+2764 alone gives false, U+2764 U+FE0F gives true.
bool isEmojiPresentation(std::u32string_view cluster) {
    if (cluster.empty()) return false;
    for (char32_t c : cluster) {
        if (c == 0xFE0E) return false;
        if (c == 0xFE0F) return true;
    }
    return u_hasBinaryProperty(static_cast<UChar32>(cluster.front()), UCHAR_EMOJI_PRESENTATION);
}

std::string uiLanguageFromLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, and the next one is tried.
        if (!value || !*value) continue;
        // language[_territory][.codeset][@modifier]
        std::string_view locale(value);
        locale = locale.substr(0, locale.find_first_of(".@"));
        // Tested after the codeset is cut off, so "C.UTF-8" also ends here. The later variables
        // are not consulted.
        if (locale.empty() || locale == "C" || locale == "POSIX") return "en";
        std::string tag(locale);
        if (const auto underscore = tag.find('_'); underscore != std::string::npos) {
            tag[underscore] = '-';
        }
        return tag;
    }
    return "en";
}

// language_ is initialised from options_, not from the parameter, which has been moved from by
// then; this relies on options_ being declared before language_.
FontCollection::FontCollection(FontOptions options)
    : options_(std::move(options)),
      language_(options_.language.empty() ? uiLanguageFromLocale() : options_.language) {
    if (options_.configFile.empty()) {
        config_ = FcInitLoadConfigAndFonts();
    } else {
        config_ = FcConfigCreate();
        const std::string file = options_.configFile.string();
        if (!config_ ||
            !FcConfigParseAndLoad(config_, reinterpret_cast<const FcChar8*>(file.c_str()),
                                  FcTrue) ||
            !FcConfigBuildFonts(config_)) {
            if (config_) FcConfigDestroy(config_);
            throw std::runtime_error("font configuration " + file + " cannot be read");
        }
    }
    if (!config_) throw std::runtime_error("fontconfig cannot be initialised");
    if (FT_Init_FreeType(&library_) != 0) {
        // The destructor does not run when the constructor throws, so each failing path releases
        // by hand what it has opened so far.
        FcConfigDestroy(config_);
        throw std::runtime_error("FreeType cannot be initialised");
    }

    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(options_.uiFamily.c_str()));
    // The configuration's rules and the defaults have to be applied before matching. FcFontMatch
    // then returns the closest font, which may be of another family than the one asked for.
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config_, pattern.get(), &result));
    const std::string file = match ? patternString(match.get(), FC_FILE) : std::string();
    if (file.empty() || !load(file, patternInt(match.get(), FC_INDEX), false)) {
        FT_Done_FreeType(library_);
        FcConfigDestroy(config_);
        throw std::runtime_error("no font found for the UI font family \"" + options_.uiFamily +
                                 "\"");
    }
}

FontCollection::~FontCollection() {
    // Faces go before the library that made them, since FT_Done_FreeType would otherwise destroy
    // them first and leave FT_Done_Face with dangling pointers.
    for (auto& font : fonts_) {
        hb_font_destroy(font->shaper);
        FT_Done_Face(font->face);
    }
    FT_Done_FreeType(library_);
    FcConfigDestroy(config_);
}

bool FontCollection::covers(const Font& font, std::u32string_view cluster) const {
    for (char32_t c : cluster) {
        // Glyph index 0 is the missing glyph. A cluster made only of joiners or selectors counts
        // as covered by any font.
        if (!needsNoGlyph(c) && FT_Get_Char_Index(font.face, c) == 0) return false;
    }
    return true;
}

FontId FontCollection::fontFor(std::u32string_view cluster) {
    // single_ is keyed by one code point, so longer clusters scan the loaded fonts on each call;
    // searched_ still spares them repeated fontconfig searches.
    if (cluster.size() != 1) return resolve(cluster);
    if (auto it = single_.find(cluster.front()); it != single_.end()) return it->second;
    const FontId font = resolve(cluster);
    single_.emplace(cluster.front(), font);
    return font;
}

FontId FontCollection::resolve(std::u32string_view cluster) {
    const bool emoji = isEmojiPresentation(cluster);
    if (emoji) {
        for (FontId id = 0; id < fonts_.size(); ++id) {
            if (fonts_[id]->colour && covers(*fonts_[id], cluster)) return id;
        }
    }
    // Only fonts with a real glyph win over a search: the UI font first.
    for (FontId id = 0; id < fonts_.size(); ++id) {
        // An emoji cluster is not matched here, or a font with only its text form would win before
        // a colour font has been searched for.
        if (!emoji && covers(*fonts_[id], cluster)) return id;
    }
    if (auto it = searched_.find(cluster); it != searched_.end()) return it->second;
    std::optional<FontId> found = search(cluster, emoji);
    if (!found && emoji) {
        // No colour font has it: any loaded font with the text form will do.
        for (FontId id = 0; id < fonts_.size() && !found; ++id) {
            if (covers(*fonts_[id], cluster)) found = id;
        }
        if (!found) found = search(cluster, false);
    }
    // The fallback is remembered too, so a cluster that nothing covers is searched for only once.
    const FontId font = found.value_or(kUiFont);
    searched_.emplace(std::u32string(cluster), font);
    return font;
}

std::optional<FontId> FontCollection::fontForRun(std::u32string_view run, std::uint32_t script) {
    if (covers(*fonts_[kUiFont], run)) return kUiFont;
    // The reference stays valid through the search below, which does not touch runFonts_.
    std::vector<FontId>& known = runFonts_[script];
    for (FontId id : known) {
        if (covers(*fonts_[id], run)) return id;
    }
    // The key leaves out the script because search does not depend on it.
    const std::u32string key(run);
    if (auto it = searchedRuns_.find(key); it != searchedRuns_.end()) return it->second;
    // Clearing costs only repeated searches: runFonts_ keeps the fonts already found for each
    // script.
    if (searchedRuns_.size() >= kSearchedRuns) searchedRuns_.clear();
    const std::optional<FontId> found = search(run, false);
    if (found && std::find(known.begin(), known.end(), *found) == known.end()) {
        known.push_back(*found);
    }
    searchedRuns_.emplace(key, found);
    return found;
}

// Works in two stages: the character sets fontconfig knows rule out most candidates without
// opening a file, then the loaded face's own character map confirms the choice. A face that fails
// this second test stays loaded.
std::optional<FontId> FontCollection::search(std::u32string_view chars, bool emoji) {
    Pattern pattern(FcPatternCreate());
    FcCharSet* wanted = FcCharSetCreate();
    for (char32_t c : chars) {
        if (!needsNoGlyph(c)) FcCharSetAddChar(wanted, c);
    }
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
    const std::string language = fontconfigLanguage(language_);
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
    if (emoji) FcPatternAddBool(pattern.get(), FC_COLOR, FcTrue);
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // FcFalse keeps the list untrimmed. Trimming drops fonts that add no characters to those
    // ranked before them, and so could drop the one font that holds all the wanted characters when
    // earlier ones hold them only between them.
    FcFontSet* sorted = FcFontSort(config_, pattern.get(), FcFalse, nullptr, &result);
    std::optional<FontId> found;
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcPattern* candidate = sorted->fonts[i];
        const bool colour = patternBool(candidate, FC_COLOR);
        // FC_COLOR in the pattern only influences the ranking, so fonts without colour have to be
        // filtered out here.
        if (emoji && !colour) continue;
        FcCharSet* has = nullptr;
        // Counts the wanted characters the candidate lacks: with three wanted and two present the
        // count is 1 and the font is passed over. The set in has belongs to the candidate and is
        // not destroyed here.
        if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &has) != FcResultMatch ||
            FcCharSetSubtractCount(wanted, has) != 0) {
            continue;
        }
        const std::string file = patternString(candidate, FC_FILE);
        if (file.empty()) continue;
        const std::optional<FontId> id = load(file, patternInt(candidate, FC_INDEX), colour);
        if (id && covers(*fonts_[*id], chars)) {
            found = id;
            break;
        }
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcCharSetDestroy(wanted);
    return found;
}

std::optional<FontId> FontCollection::load(const std::filesystem::path& file, int index,
                                           bool colour) {
    // File and face index together identify a font, so a face found by different searches keeps
    // one id.
    for (FontId id = 0; id < fonts_.size(); ++id) {
        if (fonts_[id]->file == file && fonts_[id]->faceIndex == index) return id;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.c_str(), index, &face) != 0) return std::nullopt;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) {
        FT_Done_Face(face);
        return std::nullopt;
    }
    hb_face_t* shapingFace = hb_face_create(blob, static_cast<unsigned>(index));
    // The HarfBuzz face holds its own reference to the blob, so ours can go; the same holds for
    // the face once the font is made.
    hb_blob_destroy(blob);
    auto font = std::make_unique<Font>();
    font->file = file;
    font->faceIndex = index;
    font->family = face->family_name ? face->family_name : "";
    font->face = face;
    // Faces without scalable outlines may report 0 units per em; the fallback keeps later
    // divisions by unitsPerEm valid.
    font->unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    font->shaper = hb_font_create(shapingFace);
    hb_face_destroy(shapingFace);
    hb_font_set_scale(font->shaper, font->unitsPerEm, font->unitsPerEm);
    font->colour = colour || FT_HAS_COLOR(face);
    font->ascender = face->ascender;
    font->descender = face->descender;
    fonts_.push_back(std::move(font));
    return static_cast<FontId>(fonts_.size() - 1);
}

}  // namespace hw::text
