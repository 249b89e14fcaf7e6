#pragma once
// A page's session history as the browser reports it (Page.getNavigationHistory:
// {currentIndex, entries[{id, url, title, transitionType}]}), for back and forward: there is
// no command that steps, so the entry one step away is navigated to by its id. Pure function,
// any thread.

#include <nlohmann/json.hpp>

namespace hw::web::chromium {

// The entry `direction` (-1 back, +1 forward) steps from the current one in `history`, or
// nullptr when there is none. The blank page a new target is created with is no page of the
// user's and is never stepped to.
const nlohmann::json* historyEntry(const nlohmann::json& history, int direction);

}  // namespace hw::web::chromium
