/*
 * Keeps the changing state of one shown page apart from the site-map page it came from. Texts and
 * carets are sized to the page's fields when a document opens, so one index addresses all three.
 * Input changes focus, text and caret in place; when it should lead elsewhere, a URL is returned
 * and navigating is left to the caller.
 */
#include "platform/web/sim/sim_document.h"

#include "platform/engine/key_string.h"
#include "platform/text/grapheme.h"
#include "platform/web/percent_encoding.h"
#include "platform/web/sim/url.h"

#include <algorithm>

namespace hw::web::sim {

SimDocument SimDocument::open(std::string url, const SimPageContent* pageContent,
                              std::string error) {
    SimDocument doc;
    doc.url = std::move(url);
    doc.pageContent = pageContent;
    doc.error = std::move(error);
    // The page is kept by pointer and must outlive the document. An error page has no fields, so
    // focusedField stays -1 and key never indexes the empty vectors.
    if (pageContent) {
        doc.fieldTexts.assign(pageContent->fields.size(), {});
        doc.carets.assign(pageContent->fields.size(), 0);
        for (std::size_t i = 0; i < pageContent->fields.size(); ++i) {
            if (pageContent->fields[i].autofocus) {
                doc.focusedField = static_cast<int>(i);
                break;
            }
        }
    }
    return doc;
}

std::optional<std::string> SimDocument::key(const std::string& key) {
    keys.push_back(key);
    if (keys.size() > kKeyLogLength) keys.pop_front();
    if (focusedField < 0) {
        if (key == "ArrowDown") scrollBy(0.1f);
        if (key == "ArrowUp") scrollBy(-0.1f);
        return std::nullopt;
    }
    const auto f = static_cast<std::size_t>(focusedField);
    std::string& text = fieldTexts[f];
    std::size_t& caret = carets[f];
    if (key == "Enter") {
        const std::string& submit = pageContent->fields[f].submit;
        if (!submit.empty()) return submit + percentEncode(text);
    } else if (key == "Backspace") {
        const std::size_t from = text::graphemeBefore(text, caret);
        text.erase(from, caret - from);
        caret = from;
    } else if (key == "Delete") {
        text.erase(caret, text::graphemeAfter(text, caret) - caret);
    } else if (key == "ArrowLeft") {
        caret = text::graphemeBefore(text, caret);
    } else if (key == "ArrowRight") {
        caret = text::graphemeAfter(text, caret);
    } else if (key == "Home") {
        caret = 0;
    } else if (key == "End") {
        caret = text.size();
    } else if (key == "Tab") {
        // With 3 fields, index 2 wraps to (2 + 1) % 3 = 0. A focused field implies at least one,
        // so the divisor is not zero.
        focusedField = (focusedField + 1) % static_cast<int>(fieldTexts.size());
    } else if (key == "Escape") {
        focusedField = -1;
    } else if (!isNamedKey(key)) {
        text.insert(caret, key);
        caret += key.size();
    }
    return std::nullopt;
}

const SimLink* SimDocument::linkAt(Vec2 point) const {
    if (!pageContent) return nullptr;
    const Vec2 onPage(point.x, point.y + scroll);
    for (const SimLink& link : pageContent->links) {
        if (link.rect.contains(onPage)) return &link;
    }
    return nullptr;
}

std::optional<std::string> SimDocument::click(Vec2 point) {
    if (!pageContent) return std::nullopt;
    // A link wins over a field under the same point and leaves the focus as it was.
    if (const SimLink* link = linkAt(point)) return link->target;
    const Vec2 onPage(point.x, point.y + scroll);
    focusedField = -1;
    for (std::size_t i = 0; i < pageContent->fields.size(); ++i) {
        // Where fields overlap, the last listed one takes the focus.
        if (pageContent->fields[i].rect.contains(onPage)) {
            focusedField = static_cast<int>(i);
            carets[i] = fieldTexts[i].size();
        }
    }
    return std::nullopt;
}

void SimDocument::scrollBy(float visibleHeights) {
    // A height of 1.5 lets the page scroll to 0.5, where its end meets the bottom of the view; an
    // error page stays at 0.
    const float maxScroll = pageContent ? pageContent->height - 1 : 0;
    scroll = std::clamp(scroll + visibleHeights, 0.0f, maxScroll);
}

}  // namespace hw::web::sim
