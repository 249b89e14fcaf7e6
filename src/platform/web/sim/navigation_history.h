#pragma once
// NavigationHistory: a browser tab's session history.
//
// A list of committed entries and the index of the current one. A new navigation drops every
// entry after the current one and appends itself; back and forward move the index. Empty
// before the first navigation.

#include <cstddef>
#include <string>
#include <vector>

namespace hw::web::sim {

class NavigationHistory {
public:
    // Commits a new navigation after the current entry (forward entries are dropped).
    void push(std::string url);
    // Moves to the previous / next entry; false (and nothing changes) when there is none.
    bool back();
    bool forward();

    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ + 1 < entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // The current entry's URL; "" when empty.
    const std::string& current() const;
    std::size_t index() const { return index_; }
    const std::vector<std::string>& entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
    std::size_t index_ = 0;
};

}  // namespace hw::web::sim
