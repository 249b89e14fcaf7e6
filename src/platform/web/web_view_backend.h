#pragma once
// The interface a web engine implements to serve the scene's web views (platform/webview).
//
// A backend makes one WebPage per web view (and one for the on-screen keyboard). The web view
// calls the page; the page reports back through the PageSink it was created with.
// Backends: web/sim (in-process, deterministic, for tests and machines without a browser)
// and web/chromium (headless Chromium). Subsystems never see which one runs.
//
// Threads:
// - The engine calls WebViewBackend and WebPage on the main thread only. No call may block
//   on the web engine: start the work and return.
// - A backend may call PageSink and the answer callbacks from any thread, at any time, also
//   after the page was destroyed. Everything reaches the main thread through the engine's
//   MainThreadDispatcher, at its next drain (never inside the call that caused it), and
//   whatever arrives for a web view that was destroyed in the meantime is dropped.
//
// Lifetime: the web view owns its WebPage; destroying the WebPage closes the page. The
// PageSink is shared (the backend may keep it as long as it likes).
//
// Coordinates: page pixels, origin at the page's top-left corner, x to the right, y down,
// for a page of PageSize pixels (the surface size in metres times the resolution in pixels
// per metre).

#include "platform/engine/math.h"
#include "platform/web/keyboard_context.h"
#include "platform/web/page_field.h"
#include "platform/web/page_picker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {
class Log;
}

namespace hw::web {

class JobQueue;

struct PageSize {
    int width = 0;
    int height = 0;
    bool operator==(const PageSize&) const = default;
};

enum class PageContent {
    Web,       // an ordinary page that starts out blank and loads what it is told
    Keyboard,  // the backend's on-screen keyboard page; reports keys with PageSink::keyTyped
};

struct PageOptions {
    PageSize size;
    PageContent content = PageContent::Web;
};

// Answer of an asynchronous query; call it exactly once, from any thread.
using BoolCallback = std::function<void(bool)>;

// A JavaScript dialog of a page: alert(), confirm(), prompt() or the leave-page question a
// beforeunload handler raises. The page's script waits until it is answered.
enum class DialogKind { Alert, Confirm, Prompt, BeforeUnload };

struct PageDialog {
    DialogKind kind = DialogKind::Alert;
    std::string message;
    std::string defaultPrompt;  // the text a prompt() starts with
    bool operator==(const PageDialog&) const = default;
};

// "alert", "confirm", "prompt", "beforeunload" (the names pages and logs use).
std::string_view dialogKindName(DialogKind kind);

// A file the page sent for download (a link to a .zip, a response marked as an attachment).
// It is saved into the downloads folder and never opened or run.
enum class DownloadState { Started, Saved, Failed };

struct PageDownload {
    DownloadState state = DownloadState::Started;
    std::string fileName;  // the name it is saved under (or would have been)
    std::string folder;    // the downloads folder
    std::string error;     // why it failed ("" otherwise)
    bool operator==(const PageDownload&) const = default;
};

// One finger on the page. A touch sequence is a Start, any number of Moves and an End (the
// finger lifted) or a Cancel (the gesture was taken away, nothing it started should finish).
enum class TouchType { Start, Move, End, Cancel };

// A held press of a keyboard page's key: the press, moves while it is held (a slide along a
// long press's choices) and the release.
enum class PressType { Down, Move, Up };

// A finger on the page: which one (0 for the first, 1 for a second one, as in a pinch) and
// where, in page pixels.
struct TouchPoint {
    int id = 0;
    Vec2 pixel{0};
    bool operator==(const TouchPoint&) const = default;
};

// Where a page reports to: the web view it serves (the scene side implements it). Thread-safe;
// every call is handed to the main thread and raised on its web view at the next dispatcher
// drain (in the order the calls were made), or dropped when the web view is gone.
class PageSink {
public:
    virtual ~PageSink() = default;

    // The page is ready: the web view raises its initialised event. Report once.
    virtual void initialized() = 0;
    // A main-frame navigation committed (also a reload, back, forward, same-document change);
    // after redirects, the final URL.
    virtual void urlChanged(std::string url) = 0;
    // The title of the page at `url` is `title` now (after a navigation, or when a script
    // sets it).
    virtual void titleChanged(std::string url, std::string title) = 0;
    // A new page image: width x height RGBA8 pixels, top row first. Frames that arrive
    // faster than the main thread takes them replace each other; only the newest is shown.
    // The image's smaller levels are built here, on the caller's thread, so the main thread
    // only uploads them.
    virtual void frame(int width, int height, std::vector<std::uint8_t>&& rgba) = 0;
    // A buffer given back by the web view's texture after an earlier frame, to fill and pass
    // to frame() again (saves an allocation per frame); empty when none is free.
    virtual std::vector<std::uint8_t> spareFrameBuffer() = 0;
    // A key pressed on a keyboard page (PageContent::Keyboard), as a key string (key_string.h).
    virtual void keyTyped(std::string key) = 0;
    // The page opened a JavaScript dialog and waits for WebPage::answerDialog. One at a time:
    // a page opens the next only after the last one was answered or closed.
    virtual void dialogOpened(PageDialog dialog) = 0;
    // The open dialog went without an answer from the web view (the page navigated, crashed
    // or was closed); the web view forgets it.
    virtual void dialogClosed() = 0;
    // The main frame's load: `loading` while one runs, with `progress` from 0 to 1 (the
    // stages it passed: an estimate, as browsers show it); loading false once it ended
    // (loaded, failed or stopped).
    virtual void loadingChanged(bool loading, float progress) = 0;
    // The user touched a control whose choice a browser's own pop-up takes (page_picker.h).
    // The page goes on meanwhile; WebPage::answerPicker sets the control when the user chose.
    virtual void pickerOpened(PagePicker picker) = 0;
    // A download of the page started, was saved or failed.
    virtual void download(PageDownload download) = 0;
    // The page's focused text field, after the focus moved or its text, caret or place
    // changed; nullopt once no text field has the focus.
    virtual void fieldChanged(std::optional<PageField> field) = 0;

protected:
    PageSink() = default;
    PageSink(const PageSink&) = delete;
    PageSink& operator=(const PageSink&) = delete;
};

// One page of a web view. Main thread only; every operation returns at once.
class WebPage {
public:
    virtual ~WebPage() = default;

    // Navigates the main frame. Any string may arrive (empty, huge, with control
    // characters); one that is not a loadable URL shows the backend's error page.
    virtual void loadUrl(const std::string& url) = 0;
    virtual void reload() = 0;
    // History steps; nothing happens when there is no entry in that direction.
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    // Asked of the committed history at the time of the call.
    virtual void canGoBack(BoolCallback answer) = 0;
    virtual void canGoForward(BoolCallback answer) = 0;
    // New page size in pixels (after a resize of the surface or a change of resolution); the
    // page lays itself out again and sends a fresh frame.
    virtual void resize(PageSize size) = 0;
    // A primary-button click (press and release) at a page pixel.
    virtual void click(Vec2 pixel) = 0;
    // Scrolls by `delta` page pixels (positive y scrolls down, positive x right) at `pixel`.
    virtual void scroll(Vec2 delta, Vec2 pixel) = 0;
    // One key string (key_string.h): a printable character or a named key.
    virtual void keyInput(const std::string& key) = 0;
    // A touch: `fingers` are all the fingers on the page after it, in the order they came
    // down (Start: with the one that came down; Move: where they are; End: without the one
    // that lifted, empty once the last did; Cancel: empty, the whole gesture is off). Two
    // fingers pinch the page as on a phone. `seconds`: when the fingers were there, on a
    // clock of the caller's that only has to be steady within a touch sequence (the web
    // view's unscaled engine time); a flick's speed, and so the page's momentum, comes from it.
    virtual void touch(TouchType type, const std::vector<TouchPoint>& fingers, double seconds) = 0;
    // A press of a keyboard page (PageContent::Keyboard) held between Down and Up, at a page
    // pixel; web pages take clicks and touches instead and ignore it.
    virtual void press(PressType type, Vec2 pixel) = 0;
    // What a keyboard page shows for the text being edited (keyboard_context.h); kept and
    // shown again after the page reloads. Web pages ignore it.
    virtual void showContext(const KeyboardContext& context) = 0;
    // Answers the dialog the page opened last (PageSink::dialogOpened): OK (`accept`) or
    // Cancel, with the text of a prompt. Nothing happens when no dialog is open.
    virtual void answerDialog(bool accept, const std::string& promptText) = 0;
    // From now on the page's dialogs, but a leave-page question, are answered where they
    // arise and never reported: an alert as read, a confirm or a prompt as cancelled, until
    // the page shows another document. A page in a loop of alerts then runs at its own speed.
    virtual void blockDialogs() = 0;
    // Stops the load in progress, as a browser's stop button does; nothing when none runs.
    virtual void stop() = 0;
    // Sets the control of the picker the page reported last (PageSink::pickerOpened) as the
    // user chose, with the page's input and change events; nothing when the control is gone.
    virtual void answerPicker(const PickerAnswer& answer) = 0;
};

// What a backend gets from the engine when it is installed.
struct BackendContext {
    std::shared_ptr<JobQueue> mainThread;  // post work to the main thread from any thread
    Log* log = nullptr;                    // thread-safe engine log
};

class WebViewBackend {
public:
    virtual ~WebViewBackend() = default;

    // "sim", "chromium", ...
    virtual std::string_view name() const = 0;
    // Once, when installed into an engine (before any page is created).
    virtual void attach(const BackendContext& context) {}
    // A new page of the given size. It reports initialized() through `sink` when ready.
    // Until then the web view calls only resize() on it.
    virtual std::unique_ptr<WebPage> createPage(const PageOptions& options,
                                                std::shared_ptr<PageSink> sink) = 0;
    // Frame step 5, just before the dispatcher drains (backends that work per frame).
    virtual void frameStep() {}
    // The engine is shutting down; no page calls follow except their destruction.
    virtual void shutdown() {}
};

}  // namespace hw::web
