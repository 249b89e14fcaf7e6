#pragma once
// TextSystem: the text stack a drawer lays text out with, in one piece: the fonts and their
// fallback chain, the glyph atlas, the typesetter and the cache of recent layouts.
//
// It owns its four parts (they refer to each other, so they live and go together). shared()
// is the one on the system's fonts that the UI and the simulated web draw with, made on first
// use and kept for the life of the process, so fonts are searched, shaped and rasterised once
// however many engines come and go; its new glyphs are made off the main thread (the UI
// collects them once a frame). Main thread only, like its parts.

#include "platform/text/font_collection.h"
#include "platform/text/glyph_cache.h"
#include "platform/text/layout_cache.h"
#include "platform/text/text_layout.h"

#include <memory>
#include <string>

namespace hw::text {

class TextSystem {
public:
    // Throws std::runtime_error as FontCollection does (no usable font). With
    // `backgroundGlyphs`, new glyphs are made on a worker thread and arrive at
    // glyphs().collect() (glyph_cache.h).
    explicit TextSystem(FontOptions options = {}, bool backgroundGlyphs = false);
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    // The process's text system; null when it cannot be made (no fonts), with the reason in
    // sharedError(). A failure is not retried.
    static TextSystem* shared();
    // The options the process's text system will be made with (the user's language, as the
    // program's settings give it); false when it was made already and they no longer apply.
    static bool configureShared(FontOptions options);
    // The process's text system if it was made already (null otherwise): nothing is made.
    static TextSystem* sharedIfMade();
    static const std::string& sharedError();

    FontCollection& fonts() { return *fonts_; }
    GlyphCache& glyphs() { return *glyphs_; }
    Typesetter& typesetter() { return *typesetter_; }
    LayoutCache& layouts() { return *layouts_; }

private:
    std::unique_ptr<FontCollection> fonts_;
    std::unique_ptr<GlyphCache> glyphs_;
    std::unique_ptr<Typesetter> typesetter_;
    std::unique_ptr<LayoutCache> layouts_;
};

}  // namespace hw::text
