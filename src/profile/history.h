#pragma once
// History: the pages the user visited, the most recent first, kept in the profile's history
// file (page_list.h has the format and what happens to a damaged file).
//
// A page is listed once, by its address: a visit to a listed page moves it to the top with
// the new time and counts the visit (a reload, the back button and a link to it alike). A
// page's title arrives after its address (retitle). The list keeps the kMaxPages most recent
// pages; older ones drop off.
//
// Main thread only.

#include "profile/page_list.h"

#include <cstddef>

namespace hw::profile {

class History : public PageList {
public:
    static constexpr std::size_t kMaxPages = 1000;

    // An empty `file`: history in memory only.
    explicit History(std::filesystem::path file = {}, Log* log = nullptr);

    void visit(const std::string& url, const std::string& title, std::int64_t time);
    // The title of the listed page `url`, once the page has one; an empty title changes nothing.
    void retitle(std::string_view url, const std::string& title);
};

}  // namespace hw::profile
