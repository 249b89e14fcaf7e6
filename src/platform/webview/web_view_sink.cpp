/*
 * Carries events from a web page to its web view by way of a job queue. Small events each become
 * one job, which looks the web view up when it runs and is dropped if the view is gone. Frames
 * take another path: frame() parks the newest one under frameMutex_, and at most one delivery job
 * waits at a time, so a slow main thread gets the latest frame instead of a backlog. Pixel and mip
 * buffers go round through spareFrameBuffer() and giveBackBuffer(), so that they can be used
 * again.
 */
#include "platform/webview/internal/web_view_sink.h"

#include "platform/web/dispatcher.h"
#include "platform/webview/web_view.h"

#include <utility>

namespace hw::webview {

WebViewSink::WebViewSink(std::shared_ptr<web::JobQueue> queue, Ref<WebView> target)
    : queue_(std::move(queue)), target_(std::move(target)) {}

void WebViewSink::post(std::function<void(WebView&)> job) {
    // The job holds the sink, not the web view: on the main thread it looks the web view up
    // and drops the delivery when it has been destroyed in the meantime.
    queue_->post([self = shared_from_this(), job = std::move(job)] {
        if (WebView* view = self->target_.get()) job(*view);
    });
}

void WebViewSink::initialized() {
    post([](WebView& view) { view.pageInitialized(); });
}

void WebViewSink::urlChanged(std::string url) {
    // The lambda is mutable because the captures of a plain lambda are const, and std::move on
    // them would copy the string.
    post([url = std::move(url)](WebView& view) mutable { view.pageUrlChanged(std::move(url)); });
}

void WebViewSink::titleChanged(std::string url, std::string title) {
    post([url = std::move(url), title = std::move(title)](WebView& view) mutable {
        view.pageTitleChanged(std::move(url), std::move(title));
    });
}

void WebViewSink::keyTyped(std::string key) {
    post([key = std::move(key)](WebView& view) { view.pageKeyTyped(key); });
}

void WebViewSink::dialogOpened(web::PageDialog dialog) {
    post([dialog = std::move(dialog)](WebView& view) { view.pageDialogOpened(dialog); });
}

void WebViewSink::dialogClosed() {
    post([](WebView& view) { view.pageDialogClosed(); });
}

void WebViewSink::loadingChanged(bool loading, float progress) {
    post([loading, progress](WebView& view) { view.pageLoadingChanged(loading, progress); });
}

void WebViewSink::pickerOpened(web::PagePicker picker) {
    post([picker = std::move(picker)](WebView& view) { view.pagePickerOpened(picker); });
}

void WebViewSink::download(web::PageDownload download) {
    post([download = std::move(download)](WebView& view) { view.pageDownload(download); });
}

void WebViewSink::fieldChanged(std::optional<web::PageField> field) {
    post([field = std::move(field)](WebView& view) { view.pageFieldChanged(field); });
}

void WebViewSink::frame(int width, int height, std::vector<std::uint8_t>&& rgba) {
    render::MipChain mips;
    {
        // The spare chain is taken out under the lock, but the levels are built after releasing
        // it, so the main thread can take or give back a frame during that work.
        std::lock_guard lock(frameMutex_);
        std::swap(mips, spareMips_);
    }
    // A frame of the wrong size gets no levels; the web view drops it and says why.
    if (width > 0 && height > 0 && rgba.size() == std::size_t(width) * std::size_t(height) * 4) {
        // The sizes are widened before they are multiplied so that the product is not computed in
        // int. A 2 x 2 frame must hold exactly 16 bytes, four per pixel.
        mips.build(width, height, rgba);
    } else {
        mips.clear();
    }
    bool postNow = false;
    {
        std::lock_guard lock(frameMutex_);
        // A frame not yet taken is replaced; its buffers are kept for the producer's next one.
        if (framePending_) {
            // A spare buffer that is already there stays, and the replaced frame's pixels are then
            // freed by the assignment below.
            if (spare_.empty()) spare_ = std::move(pendingFrame_.pixels);
            spareMips_ = std::move(pendingFrame_.mips);
        }
        pendingFrame_ = Frame{width, height, std::move(rgba), std::move(mips)};
        // Read before framePending_ is set: only the frame that finds nothing pending posts a job.
        // Three frames arriving before the main thread runs give one job, which delivers the
        // third.
        postNow = !framePending_;
        framePending_ = true;
    }
    // Posted after the lock is released, since deliverFrame() takes the same mutex.
    if (postNow) {
        queue_->post([self = shared_from_this()] { self->deliverFrame(); });
    }
}

std::vector<std::uint8_t> WebViewSink::spareFrameBuffer() {
    std::lock_guard lock(frameMutex_);
    // Leaves an empty vector behind, so a buffer goes to one caller only. The caller gets an empty
    // vector when there is no spare and must size it itself.
    return std::exchange(spare_, {});
}

void WebViewSink::giveBackBuffer(std::vector<std::uint8_t>&& buffer, render::MipChain&& mips) {
    std::lock_guard lock(frameMutex_);
    if (spare_.empty()) spare_ = std::move(buffer);
    spareMips_ = std::move(mips);
}

void WebViewSink::deliverFrame() {
    Frame frame;
    {
        std::lock_guard lock(frameMutex_);
        // Taking the frame and clearing framePending_ happen under one lock. A frame that arrives
        // later finds nothing pending and posts its own job, so none is left waiting without a
        // delivery.
        frame = std::move(pendingFrame_);
        pendingFrame_ = Frame{};
        framePending_ = false;
    }
    // The web view is called with the lock released, so giveBackBuffer() can lock it again from
    // inside this call. If the view is gone, the frame's buffers are freed with the local.
    if (WebView* view = target_.get()) {
        view->pageFrame(frame.width, frame.height, std::move(frame.pixels), frame.mips, *this);
    }
}

}  // namespace hw::webview
