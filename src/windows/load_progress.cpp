#include "windows/load_progress.h"

#include "platform/engine/engine.h"
#include "platform/io/reflection.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/webview/web_view.h"
#include "windows/register_module.h"

#include <algorithm>

namespace hw::windows {

namespace {

// How fast the bar catches up with a stage reached (fraction of the gap per second), and how
// fast it creeps on beyond it while the next one takes its time (fraction per second).
constexpr float kCatchUp = 8;
constexpr float kCreep = 0.02f;

}  // namespace

void registerLoadProgress(io::Registry& registry) {
    io::registerComponent<LoadProgress>(registry, "LoadProgress")
        .field("fill", &LoadProgress::fill)
        .field("refreshLabel", &LoadProgress::refreshLabel);
}

void LoadProgress::awake() {
    if (fill) fullWidth_ = fill->sizeDelta.x;
}

void LoadProgress::attach(webview::WebView& view) {
    view_ = Ref<webview::WebView>(&view);
    connection_ = view.loadingChanged.subscribe([this] { follow(); });
    follow();
}

void LoadProgress::follow() {
    const bool loading = view_ && view_->isLoading();
    if (loading && !gameObject().activeSelf()) shown_ = 0;  // a new load starts empty
    gameObject().setActive(loading);
    if (refreshLabel) refreshLabel->text = loading ? kStopLabel : kRefreshLabel;
    update();
}

void LoadProgress::update() {
    if (!view_ || !fill) return;
    const float reached = std::min(view_->loadProgress(), kCreepLimit);
    const float dt = engine().time().unscaledDeltaTime;
    if (shown_ < reached) {
        shown_ += (reached - shown_) * std::min(1.0f, kCatchUp * dt);
    } else {
        shown_ = std::min(kCreepLimit, shown_ + kCreep * dt);
    }
    fill->sizeDelta.x = fullWidth_ * shown_;
}

}  // namespace hw::windows
