/*
 * Builds a text stack and keeps one lazily made instance for the process. The shared functions
 * work on one static record: options can enter it only before the first call to shared(), which
 * makes the single attempt and leaves either the system or an error text there.
 */
#include "platform/text/text_system.h"

#include <stdexcept>

namespace hw::text {
namespace {

struct Shared {
    FontOptions options;
    std::unique_ptr<TextSystem> system;
    std::string error;
    bool tried = false;
};

Shared& sharedState() {
    static Shared state;
    return state;
}

}  // namespace

// Members initialise in declaration order and each part refers to earlier ones, so the class must
// keep declaring fonts, glyphs, typesetter, layouts.
TextSystem::TextSystem(FontOptions options, bool backgroundGlyphs)
    : fonts_(std::make_unique<FontCollection>(std::move(options))),
      glyphs_(std::make_unique<GlyphCache>(*fonts_, GlyphCache::kPageSize, backgroundGlyphs)),
      typesetter_(std::make_unique<Typesetter>(*fonts_, *glyphs_)),
      layouts_(std::make_unique<LayoutCache>(*typesetter_)) {}

TextSystem::~TextSystem() = default;

TextSystem* TextSystem::shared() {
    Shared& s = sharedState();
    if (!s.tried) {
        s.tried = true;
        try {
            s.system = std::make_unique<TextSystem>(s.options, true);
        } catch (const std::exception& e) {
            s.error = e.what();
        }
    }
    return s.system.get();
}

bool TextSystem::configureShared(FontOptions options) {
    Shared& s = sharedState();
    if (s.tried) return false;
    s.options = std::move(options);
    return true;
}

TextSystem* TextSystem::sharedIfMade() {
    return sharedState().system.get();
}

const std::string& TextSystem::sharedError() {
    return sharedState().error;
}

}  // namespace hw::text
