/*
 * Stars, unstars and retitles pages in the list inherited from PageList. Each edit goes through
 * mutableEntries() and then calls changed(), which marks the list for saving and raises the
 * version others compare.
 */
#include "profile/bookmarks.h"

#include <algorithm>

namespace hw::profile {

bool Bookmarks::toggle(const std::string& url, const std::string& title, std::int64_t time) {
    std::vector<PageEntry>& entries = mutableEntries();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const PageEntry& e) { return e.url == url; });
    // Decided before the edit, because inserting or erasing invalidates the iterator.
    const bool starred = it == entries.end();
    if (starred) {
        entries.insert(entries.begin(), PageEntry{url, title, time, 1});
    } else {
        entries.erase(it);
    }
    changed();
    return starred;
}

void Bookmarks::retitle(std::string_view url, const std::string& title) {
    for (PageEntry& e : mutableEntries()) {
        // An empty or equal title is skipped, so it causes no save.
        if (e.url == url && !title.empty() && e.title != title) {
            e.title = title;
            changed();
        }
    }
}

}  // namespace hw::profile
