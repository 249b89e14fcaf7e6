/*
 * Keeps visited pages in order of their last visit, one entry per address and at most kMaxPages of
 * them. The constructor applies these rules to the loaded file, and visit() keeps them from then
 * on.
 */
#include "profile/history.h"

#include <algorithm>

namespace hw::profile {

History::History(std::filesystem::path file, Log* log) : PageList("History", std::move(file), log) {
    // A file written by hand may hold more, or a page twice: the list keeps its own rules.
    std::vector<PageEntry>& entries = mutableEntries();
    std::vector<PageEntry> kept;
    for (const PageEntry& e : entries) {
        const bool seen = std::any_of(kept.begin(), kept.end(),
                                      [&](const PageEntry& k) { return k.url == e.url; });
        if (!seen && kept.size() < kMaxPages) kept.push_back(e);
    }
    // Entries are only dropped here, not altered or reordered, so equal sizes mean nothing changed
    // and the file need not be saved again.
    if (kept.size() != entries.size()) {
        entries = std::move(kept);
        changed();
    }
}

void History::visit(const std::string& url, const std::string& title, std::int64_t time) {
    std::vector<PageEntry>& entries = mutableEntries();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const PageEntry& e) { return e.url == url; });
    PageEntry entry{url, title, time, 1};
    if (it != entries.end()) {
        entry.visits = it->visits + 1;
        // Keeps the known title until retitle() brings a new one. It must be read before the
        // erase, which invalidates the iterator.
        if (entry.title.empty()) entry.title = it->title;
        entries.erase(it);
    }
    entries.insert(entries.begin(), std::move(entry));
    // The oldest page is at the end, so it is the one cut off.
    if (entries.size() > kMaxPages) entries.resize(kMaxPages);
    changed();
}

void History::retitle(std::string_view url, const std::string& title) {
    if (title.empty()) return;
    for (PageEntry& e : mutableEntries()) {
        if (e.url == url && e.title != title) {
            e.title = title;
            changed();
        }
    }
}

}  // namespace hw::profile
