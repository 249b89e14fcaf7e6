#pragma once
// LoadProgress: how far the main frame's load has got, from its stages (started, committed,
// DOMContentLoaded, load, stopped), as browsers show it: an estimate that only goes forward
// while a load runs and is reported once more when the load ends (loaded, failed, stopped,
// or the page crashed or went).
//
//   if (auto report = progress.started()) sink.loadingChanged(report->loading, report->progress);
//
// Threads: none of its own; the page target's lock guards it.

#include <optional>

namespace hw::web::chromium {

struct LoadReport {
    bool loading = false;
    float progress = 1;  // 0 to 1; 1 once the load ended
};

class LoadProgress {
public:
    // Each stage gives what to report, or nullopt when it changes nothing.
    std::optional<LoadReport> started();  // a new load starts over
    std::optional<LoadReport> committed() { return loading_ ? reach(kCommitted) : std::nullopt; }
    std::optional<LoadReport> parsed() { return loading_ ? reach(kParsed) : std::nullopt; }
    std::optional<LoadReport> loaded() { return loading_ ? reach(kLoaded) : std::nullopt; }
    std::optional<LoadReport> ended();
    bool loading() const { return loading_; }

private:
    static constexpr float kStarted = 0.1f;
    static constexpr float kCommitted = 0.35f;
    static constexpr float kParsed = 0.7f;
    static constexpr float kLoaded = 0.9f;

    std::optional<LoadReport> reach(float progress);

    bool loading_ = false;
    float progress_ = 0;
};

}  // namespace hw::web::chromium
