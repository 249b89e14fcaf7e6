#pragma once
// DownloadNotice: the bar at the foot of a browser window's page that says what became of a
// download: "Downloading report.zip", "Saved report.zip in /home/ada/Downloads", or "Could
// not download report.zip: <why>". The file is never opened or run.
//
// Each report shows the bar anew; a DismissNotice on the same object hides it after a few
// seconds, and its OK button hides it at once. The bar starts inactive in the window template.
// Ownership: the window's object owns it; it holds the connections to the web view and its
// button. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

#include <string>
#include <vector>

namespace hw::ui {
class Button;
class Text;
}  // namespace hw::ui
namespace hw::web {
struct PageDownload;
}  // namespace hw::web
namespace hw::webview {
class WebView;
}  // namespace hw::webview

namespace hw::windows {

class DownloadNotice : public Behaviour {
public:
    // --- scene fields ---
    Ref<ui::Text> message;
    Ref<ui::Button> okButton;
    // What the bar said last (also while hidden), for scenarios and tools: the words, the
    // file's name and its state ("started", "saved", "failed").
    std::string lastMessage;
    std::string lastFileName;
    std::string lastState;

    // Reports the downloads of `view` from now on.
    void attach(webview::WebView& view);
    // The words for a download's state.
    static std::string describe(const web::PageDownload& download);

private:
    void show(const web::PageDownload& download);
    void hide();

    std::vector<Connection> connections_;
};

}  // namespace hw::windows
