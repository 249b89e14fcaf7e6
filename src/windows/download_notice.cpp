/*
 * Turns a web view's download reports into a line of text on a bar. attach() routes each report to
 * show(), which records the words, file name and state before it switches the bar on. The OK
 * button leads to hide(), which leaves those records in place, so they can still be read
 * afterwards.
 */
#include "windows/download_notice.h"

#include "core/dismiss_notice.h"
#include "platform/io/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/webview/web_view.h"
#include "windows/register_module.h"

namespace hw::windows {

namespace {

const char* stateName(web::DownloadState state) {
    switch (state) {
        case web::DownloadState::Started:
            return "started";
        case web::DownloadState::Saved:
            return "saved";
        case web::DownloadState::Failed:
            return "failed";
    }
    // Reached only by a value outside the three states above.
    return "";
}
}  // namespace

void registerDownloadNotice(io::Registry& registry) {
    io::registerComponent<DownloadNotice>(registry, "DownloadNotice")
        .field("message", &DownloadNotice::message)
        .field("okButton", &DownloadNotice::okButton)
        .field("lastMessage", &DownloadNotice::lastMessage)
        .field("lastFileName", &DownloadNotice::lastFileName)
        .field("lastState", &DownloadNotice::lastState);
}

std::string DownloadNotice::describe(const web::PageDownload& download) {
    switch (download.state) {
        case web::DownloadState::Started:
            return "Downloading " + download.fileName;
        case web::DownloadState::Saved:
            return "Saved " + download.fileName + " in " + download.folder;
        case web::DownloadState::Failed:
            return "Could not download " + download.fileName + ": " + download.error;
    }
    return download.fileName;
}

// The button's connection shares the list with the view's, so clearing the list and making both
// again keeps one of each after a second call.
void DownloadNotice::attach(webview::WebView& view) {
    connections_.clear();
    connections_.push_back(
        view.downloadChanged.subscribe([this](const web::PageDownload& d) { show(d); }));
    if (okButton) connections_.push_back(okButton->onClick.subscribe([this] { hide(); }));
}

void DownloadNotice::show(const web::PageDownload& download) {
    lastMessage = describe(download);
    lastFileName = download.fileName;
    lastState = stateName(download.state);
    // The label is optional; lastMessage is set either way.
    if (message) message->text = lastMessage;
    // Shown anew, so the notice's count to hiding starts again.
    gameObject().setActive(false);
    gameObject().setActive(true);
}

void DownloadNotice::hide() {
    // A DismissNotice on the object does the hiding itself; without one the bar is simply switched
    // off.
    if (auto* notice = gameObject().getComponent<core::DismissNotice>()) return notice->Dismiss();
    gameObject().setActive(false);
}

}  // namespace hw::windows
