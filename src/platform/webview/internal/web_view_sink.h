#pragma once
// WebViewSink: the PageSink a WebView gives its page (module-internal). Every report is posted
// to the main thread's job queue and, at the drain, raised on the web view it was made for,
// looked up there: a report for a web view destroyed in the meantime is dropped.
//
// Frames coalesce: a frame not yet taken by the main thread is replaced by a newer one, whose
// mip levels are built on the reporting thread; the buffers of a frame the web view is done
// with come back (giveBackBuffer) for the backend's next frame.
//
// Threads: the PageSink calls from any thread; the web view's calls on the main thread.

#include "platform/engine/object.h"
#include "platform/render/mip_chain.h"
#include "platform/web/web_view_backend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace hw::webview {

class WebView;

class WebViewSink final : public web::PageSink, public std::enable_shared_from_this<WebViewSink> {
public:
    WebViewSink(std::shared_ptr<web::JobQueue> queue, Ref<WebView> target);

    void initialized() override;
    void urlChanged(std::string url) override;
    void titleChanged(std::string url, std::string title) override;
    void frame(int width, int height, std::vector<std::uint8_t>&& rgba) override;
    std::vector<std::uint8_t> spareFrameBuffer() override;
    void keyTyped(std::string key) override;
    void dialogOpened(web::PageDialog dialog) override;
    void dialogClosed() override;
    void loadingChanged(bool loading, float progress) override;
    void pickerOpened(web::PagePicker picker) override;
    void download(web::PageDownload download) override;
    void fieldChanged(std::optional<web::PageField> field) override;

    // The pixels and levels of a frame the web view's texture let go of, for the next frame.
    void giveBackBuffer(std::vector<std::uint8_t>&& buffer, render::MipChain&& mips);

private:
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
        render::MipChain mips;
    };
    void post(std::function<void(WebView&)> job);
    void deliverFrame();

    std::shared_ptr<web::JobQueue> queue_;
    Ref<WebView> target_;  // copied on any thread, tested on the main thread only
    std::mutex frameMutex_;
    Frame pendingFrame_;
    bool framePending_ = false;
    std::vector<std::uint8_t> spare_;
    render::MipChain spareMips_;
};

}  // namespace hw::webview
