#pragma once
// The start page: what a new window shows, made from the user's bookmarks and recent history,
// with a search field that narrows both lists as the user types (every word in the title or
// the address, as pageMatches does; `?q=words` in the page's address fills it in).
//
// Every title and address on it comes from web pages the user visited, so all of it is
// escaped as HTML text; only http and https addresses become links (anything else a file may
// hold is shown as text, never followed). Pure function, any thread.

#include "profile/bookmarks.h"
#include "profile/history.h"

#include <cstddef>
#include <string>

namespace hw::profile {

// The most recent history pages listed.
inline constexpr std::size_t kStartPageRecent = 50;

// `startUrl`: the page's own address, left out of the recent pages.
std::string startPageHtml(const Bookmarks& bookmarks, const History& history,
                          std::string_view startUrl);

}  // namespace hw::profile
