/*
 * Picks the history entry one step away, bounds-checked against the reported list.
 */
#include "platform/web/chromium/internal/navigation_history.h"

#include <string>

namespace hw::web::chromium {

const nlohmann::json* historyEntry(const nlohmann::json& history, int direction) {
    auto entries = history.find("entries");
    if (entries == history.end() || !entries->is_array()) return nullptr;
    const int index = history.value("currentIndex", 0) + direction;
    if (index < 0 || index >= static_cast<int>(entries->size())) return nullptr;
    const nlohmann::json& entry = (*entries)[static_cast<std::size_t>(index)];
    const std::string url = entry.value("url", "");
    // Only index 0 is tested, so an about:blank later in the history can still be reached.
    if (index == 0 && (url.empty() || url == "about:blank") &&
        entry.value("transitionType", "") == "auto_toplevel") {
        return nullptr;
    }
    // Points into `history`, so it is valid only while the caller keeps that JSON unchanged.
    return &entry;
}

}  // namespace hw::web::chromium
