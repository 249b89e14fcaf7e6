#pragma once
// Bookmarks: the pages the user starred, newest first, kept in the profile's bookmarks file
// (page_list.h has the format and what happens to a damaged file).
//
// Main thread only.

#include "profile/page_list.h"

#include <utility>

namespace hw::profile {

class Bookmarks : public PageList {
public:
    // An empty `file`: bookmarks in memory only.
    explicit Bookmarks(std::filesystem::path file = {}, Log* log = nullptr)
        : PageList("Bookmarks", std::move(file), log) {}

    bool contains(std::string_view url) const { return find(url) != nullptr; }
    // Stars the page when it is not starred (first in the list), else removes it; true when
    // the page is starred afterwards.
    bool toggle(const std::string& url, const std::string& title, std::int64_t time);
    // A starred page's title becomes the page's own once it is known.
    void retitle(std::string_view url, const std::string& title);
};

}  // namespace hw::profile
