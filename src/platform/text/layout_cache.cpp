/*
 * A list ordered by use owns the layouts and an index finds them by text and size. A hit moves to
 * the front; a miss is typeset, put in front and may push out the back.
 */
#include "platform/text/layout_cache.h"

#include <functional>

namespace hw::text {

std::size_t LayoutCache::KeyHash::operator()(const Key& k) const {
    return std::hash<std::string_view>()(k.text) ^ (std::hash<float>()(k.size) * 31);
}

LayoutCache::LayoutCache(Typesetter& typesetter, std::size_t capacity)
    : typesetter_(typesetter), capacity_(capacity > 0 ? capacity : 1) {}

std::shared_ptr<const TextLayout> LayoutCache::layout(std::string_view text, float size) {
    if (auto it = index_.find(Key{text, size}); it != index_.end()) {
        // Splicing keeps the iterators stored in the index valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        return *it->second;
    }
    auto made = std::make_shared<const TextLayout>(typesetter_.layout(text, size));
    ++made_;
    entries_.push_front(made);
    // Keyed on the layout's own text, as the caller's may not last.
    index_.emplace(Key{made->text, size}, entries_.begin());
    if (entries_.size() > capacity_) {
        // The index entry goes first, because its key views text that pop_back may free.
        const TextLayout& oldest = *entries_.back();
        index_.erase(Key{oldest.text, oldest.size});
        entries_.pop_back();
    }
    return made;
}

}  // namespace hw::text
