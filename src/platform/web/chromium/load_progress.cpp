/*
 * Turns load stages into reports, dropping those that would not move the estimate forward.
 */
#include "platform/web/chromium/load_progress.h"

namespace hw::web::chromium {

std::optional<LoadReport> LoadProgress::started() {
    // Zeroed first, so a load restarted at 0.9 passes the check in reach() and reports 0.1.
    progress_ = 0;
    return reach(kStarted);
}

std::optional<LoadReport> LoadProgress::reach(float progress) {
    if (loading_ && progress <= progress_) return std::nullopt;
    loading_ = true;
    progress_ = progress;
    return LoadReport{true, progress};
}

std::optional<LoadReport> LoadProgress::ended() {
    if (!loading_) return std::nullopt;
    loading_ = false;
    progress_ = 0;
    return LoadReport{false, 1};
}

}  // namespace hw::web::chromium
