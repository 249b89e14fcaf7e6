#pragma once
// SimDocument: the state of the page a simulated web view shows: which site-map page (or the
// error page), the text of its fields, the focused field and its caret, the scroll position
// and every key the page received.
//
// Keys edit the focused field: a printable character is inserted at the caret; Backspace and
// Delete remove the grapheme cluster before / after it and ArrowLeft and ArrowRight step over
// one, as in the UI's fields (text::graphemeBefore / graphemeAfter); Home and End move it;
// Tab focuses the next field; Escape unfocuses; Enter in a field with a submit URL asks to
// navigate there. Arrow keys without a focused field scroll the page.

#include "platform/web/sim/site_map.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace hw::web::sim {

struct SimDocument {
    static constexpr std::size_t kKeyLogLength = 4096;  // newest keys kept

    // A site-map page, or the error page when `pageContent` is null (`error` says why).
    static SimDocument open(std::string url, const SimPageContent* pageContent,
                            std::string error = {});

    std::string url;
    const SimPageContent* pageContent = nullptr;
    std::string error;
    std::vector<std::string> fieldTexts;
    std::vector<std::size_t> carets;  // byte offsets into fieldTexts
    int focusedField = -1;
    float scroll = 0;  // in visible heights, 0 .. page height - 1
    std::deque<std::string> keys;
    // The user clicked, typed or touched on this page (what lets a page ask before leaving).
    bool userActivated = false;

    bool isErrorPage() const { return pageContent == nullptr; }
    // What a key does; returns the URL to load when it submits a field.
    std::optional<std::string> key(const std::string& key);
    // What a click at a point of the visible page (fractions) does; returns a link's target.
    std::optional<std::string> click(Vec2 point);
    // The link at a point of the visible page (fractions), or nullptr.
    const SimLink* linkAt(Vec2 point) const;
    void scrollBy(float visibleHeights);
};

}  // namespace hw::web::sim
