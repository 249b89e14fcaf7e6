#include "platform/text/layout_cache.h"

#include "platform/text/bidi.h"

#include <functional>

namespace hw::text {

std::size_t LayoutCache::KeyHash::operator()(const Key& k) const {
    return std::hash<std::string_view>()(k.text) ^ (std::hash<float>()(k.size) * 31) ^
           std::size_t(k.rightToLeft);
}

LayoutCache::LayoutCache(Typesetter& typesetter, std::size_t capacity)
    : typesetter_(typesetter), capacity_(capacity > 0 ? capacity : 1) {}

std::shared_ptr<const TextLayout> LayoutCache::layout(std::string_view text, float size,
                                                      std::optional<bool> rightToLeft) {
    // A direction taken from the text is the one it would be given: one entry for both.
    const bool direction = rightToLeft ? *rightToLeft : strongDirection(text).value_or(false);
    if (auto it = index_.find(Key{text, size, direction}); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        std::shared_ptr<const TextLayout>& entry = *it->second;
        if (entry->pendingGlyphs > 0 && entry->glyphGeneration != typesetter_.glyphGeneration()) {
            // Glyphs arrived since: a copy with them (layouts handed out do not change), keyed
            // by its own text.
            auto refreshed = std::make_shared<TextLayout>(*entry);
            typesetter_.refreshGlyphs(*refreshed);
            index_.erase(it);
            entry = std::move(refreshed);
            index_.emplace(Key{entry->text, size, direction}, entries_.begin());
        }
        return entry;
    }
    auto made = std::make_shared<const TextLayout>(typesetter_.layout(text, size, direction));
    ++made_;
    entries_.push_front(made);
    index_.emplace(Key{made->text, size, direction}, entries_.begin());
    if (entries_.size() > capacity_) {
        const TextLayout& oldest = *entries_.back();
        index_.erase(Key{oldest.text, oldest.size, oldest.rightToLeft});
        entries_.pop_back();
    }
    return made;
}

}  // namespace hw::text
