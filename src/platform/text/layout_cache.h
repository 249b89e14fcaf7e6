#pragma once
// LayoutCache: the layouts of the texts drawn recently, so a text is shaped once and not again
// until it (or its size) changes. A drawer asks for its text every frame; an unchanged text
// costs one hash lookup and hands back the same layout. The least recently used layouts go
// once more than `capacity` distinct texts are kept.
//
// Layouts are shared: one handed out stays valid after the cache drops it. The cache refers to
// the typesetter it is given, which must outlive it. Same thread as the typesetter.

#include "platform/text/text_layout.h"

#include <list>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace hw::text {

class LayoutCache {
public:
    explicit LayoutCache(Typesetter& typesetter, std::size_t capacity = 512);

    // The line's direction is `rightToLeft` when given (a line of a wrapped paragraph), else
    // that of its first strong character.
    std::shared_ptr<const TextLayout> layout(std::string_view text, float size,
                                             std::optional<bool> rightToLeft = std::nullopt);

    // Texts laid out so far (each one a shaping pass).
    std::size_t layoutsMade() const { return made_; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Key {
        std::string_view text;
        float size;
        bool rightToLeft;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    using Entries = std::list<std::shared_ptr<const TextLayout>>;

    Typesetter& typesetter_;
    std::size_t capacity_;
    std::size_t made_ = 0;
    // Most recently used first; the keys view the texts of the layouts they point to.
    Entries entries_;
    std::unordered_map<Key, Entries::iterator, KeyHash> index_;
};

}  // namespace hw::text
