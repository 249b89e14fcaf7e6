/*
 * Keeps the visited URLs in one vector and walks it with an index that stays on an existing entry
 * once there is one.
 */
#include "platform/web/sim/navigation_history.h"

namespace hw::web::sim {

void NavigationHistory::push(std::string url) {
    // With A, B, C and the index on A, pushing D leaves A, D.
    if (!entries_.empty()) entries_.resize(index_ + 1);
    entries_.push_back(std::move(url));
    index_ = entries_.size() - 1;
}

bool NavigationHistory::back() {
    if (!canGoBack()) return false;
    --index_;
    return true;
}

bool NavigationHistory::forward() {
    if (!canGoForward()) return false;
    ++index_;
    return true;
}

const std::string& NavigationHistory::current() const {
    static const std::string none;
    return entries_.empty() ? none : entries_[index_];
}

}  // namespace hw::web::sim
