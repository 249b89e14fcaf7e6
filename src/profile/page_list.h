#pragma once
// PageList: the pages a user keeps a list of (bookmarks, history), in memory and in a file of
// the profile. Bookmarks and History build on it; it holds what both share: the entries, the
// file format, loading with a damaged file kept aside, and saving.
//
// File: a JSON object {"version": 1, "pages": [{"url", "title", "time", "visits"}, ...]},
// newest first; `time` is seconds since 1970 (UTC), `visits` how often the page was opened.
// A file that is not such a document (bad JSON, a page without a URL, a number where a title
// belongs) is damaged: it is renamed aside (saved_file.h), the log says so with both names,
// and the list starts empty. Should the rename fail, the list stays empty and is never saved,
// so the damaged file is not overwritten. A missing file is an empty list.
//
// Saving: changes mark the list unsaved; save() writes it whole (writeFileAtomically) when it
// has changed. A list without a file lives in memory only.
//
// Main thread only. `version()` grows with every change, so a view can tell it is stale
// without being told.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {
class Log;
}

namespace hw::profile {

struct PageEntry {
    std::string url;
    std::string title;      // may be empty: the page had none (yet)
    std::int64_t time = 0;  // seconds since 1970, UTC: when added or last visited
    int visits = 1;
};

class PageList {
public:
    // `what` names the list in messages ("Bookmarks", "History"). An empty `file`: in memory.
    PageList(std::string what, std::filesystem::path file, Log* log);

    const std::vector<PageEntry>& entries() const { return entries_; }
    const PageEntry* find(std::string_view url) const;
    std::uint64_t version() const { return version_; }

    // Writes the list when it changed since the last save; failures go to the log (the list
    // stays unsaved and is tried again on the next save).
    void save();
    bool unsaved() const { return unsaved_; }

protected:
    std::vector<PageEntry>& mutableEntries() { return entries_; }
    void changed();

private:
    void load();
    std::optional<std::vector<PageEntry>> parse(const std::string& text, std::string& why) const;

    std::string what_;
    std::filesystem::path file_;
    Log* log_ = nullptr;
    std::vector<PageEntry> entries_;
    std::uint64_t version_ = 0;
    bool unsaved_ = false;
    bool writable_ = true;
};

// The user's words matched against a page: every word of `query` (split at white space) is in
// the page's title or URL, letters compared without case (ASCII). An empty query matches.
bool pageMatches(const PageEntry& page, std::string_view query);

// Seconds since 1970 now (UTC).
std::int64_t nowSeconds();

}  // namespace hw::profile
