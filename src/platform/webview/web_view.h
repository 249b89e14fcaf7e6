#pragma once
// WebView: a web page on a rectangle in the scene.
//
// WebView::instantiate() makes a scene object carrying the WebView and, as its child, the
// surface: a quad of width x height metres with the page texture and a box collider, so the
// pointer-event system reaches it. The web view's origin is the top edge's midpoint; the
// surface hangs below it, and its page faces the object's +z side (the page's left edge at
// local +x, as seen from the front). A click on the surface clicks into the page at that
// point and raises pageClicked; a finger dragged across it touches the page (touchAt), so
// the page scrolls with its own momentum; a mouse drag scrolls it.
//
// Dialogs: a JavaScript dialog of the page (alert, confirm, prompt, leave-page) raises
// dialogOpened and waits for answerDialog(), as the page's script does; meanwhile the page
// takes no clicks, scrolls, touches or keys. One left unanswered for kDialogTimeout seconds
// is dismissed and logged; a navigation asked for meanwhile dismisses it first. With no one
// subscribed to dialogOpened the web view answers at once, as a browser without a user
// would: alerts and leave-page questions accepted, questions dismissed (logged).
//
//   WebView& view = WebView::instantiate(engine, 1.0584f, 0.6615f);
//   Connection c = view.initialized.subscribe([&] { view.loadUrl("https://example.org/"); });
//   Connection d = view.urlChanged.subscribe([&](const UrlChangedEventArgs& e) {
//   field.setText(e.url); }); view.canGoBack([&](bool can) { backButton.interactable = can; });
//
// The page comes from the engine's web platform (web_platform.h): whichever backend was
// installed. Every event and every can-go answer is raised on the main thread during the
// dispatcher drain of frame step 5, never inside the call that caused it; nothing is raised
// after the web view was destroyed.
//
// Page controls a phone browser handles itself (a select's options, date, time, colour and
// file fields: page_picker.h) raise pickerOpened; answerPicker() sets the control, and
// dismissPicker() lets it go unchanged. A navigation asked for meanwhile lets it go too.
// Loads raise loadingChanged (isLoading(), loadProgress()); stop() ends the one running.
// Downloads raise downloadChanged as they start, are saved or fail.
//
// Sizes: the page measures size() x resolution() pixels (1.0584 m x 0.6615 m at 1300 pixels
// per metre is 1376 x 860). Bad values (zero, negative, not finite) are logged and ignored;
// a side longer than kMaxPagePixels is clamped.
//
// Ownership: the scene owns the object; the WebView owns its page and texture. Main thread.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/web/web_view_backend.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw::render {
class Material;
class MipChain;
class Texture;
}  // namespace hw::render

namespace hw {
class Engine;
}  // namespace hw

namespace hw::webview {

class WebViewSink;

struct WebViewOptions {
    web::PageContent content = web::PageContent::Web;
    bool clickingEnabled = true;   // pointer clicks reach the page
    bool scrollingEnabled = true;  // pointer drags scroll the page
    // The material the surface draws a copy of, with the page as its _MainTex; null: a
    // plain "Unlit/Texture" surface. The browser passes its window surface material.
    Ref<render::Material> surfaceMaterial;
};

struct ClickedEventArgs {
    Vec2 point{0};  // on the surface, 0..1 from the top-left corner
    Vec2 pixel{0};  // the page pixel that was clicked
};

struct UrlChangedEventArgs {
    std::string url;
};

class WebView final : public Behaviour {
public:
    static constexpr float kDefaultResolution = 1300;  // pixels per metre
    // At this sensitivity a drag moves the page along with the pointer; the scroll distance
    // is proportional to the sensitivity.
    static constexpr float kDefaultScrollingSensitivity = 0.07f;
    static constexpr int kMaxPagePixels = 4096;
    // Seconds (unscaled) a dialog waits for its answer before it is dismissed.
    static constexpr double kDialogTimeout = 60;
    // The longest address loadUrl takes, as Chromium's own limit (2 MiB): a longer one is
    // refused with a warning, before any copy of it is laid out or sent.
    static constexpr std::size_t kMaxUrlBytes = 2u << 20;

    // A new object "WebView" at the scene root (parent it afterwards) with a page from the
    // engine's web platform. Throws std::logic_error when no web platform is installed and
    // std::invalid_argument for a size that is not positive and finite.
    static WebView& instantiate(Engine& engine, float width, float height,
                                const WebViewOptions& options = {});

    // Throws std::invalid_argument naming the size when it is not positive and finite.
    static void checkSize(float width, float height);

    WebView(float width, float height, const WebViewOptions& options);
    // 1 x 0.6 m, default options (for scene files).
    WebView();
    ~WebView() override;

    // Loaded once the page is ready, unless a load was asked for before (scene field).
    std::string initialUrl;

    // --- events (main thread, dispatcher drain) ---
    Event<WebView> initialized;
    Event<WebView, const ClickedEventArgs&> pageClicked;
    Event<WebView, const UrlChangedEventArgs&> urlChanged;
    // Keys pressed on a keyboard page (PageContent::Keyboard), as key strings.
    Event<WebView, const std::string&> keyTyped;
    // The page opened a dialog (dialog() holds it until it is answered or goes).
    Event<WebView, const web::PageDialog&> dialogOpened;
    // The open dialog was answered or went away: whoever shows it hides it.
    Event<WebView> dialogClosed;
    // A load started, went on or ended (isLoading(), loadProgress()).
    Event<WebView> loadingChanged;
    // The user touched a control whose choice is made in the window (picker() holds it).
    Event<WebView, const web::PagePicker&> pickerOpened;
    // The picker was answered or let go: whoever shows it hides it.
    Event<WebView> pickerClosed;
    // A download of the page started, was saved or failed.
    Event<WebView, const web::PageDownload&> downloadChanged;
    // The page's focused text field moved, changed or lost the focus (focusedField()).
    Event<WebView> focusedFieldChanged;

    bool isInitialized() const { return initialized_; }
    web::PageContent content() const { return options_.content; }
    // The last URL the page reported ("" before the first navigation).
    const std::string& url() const { return url_; }
    // The title the page reported for the URL it is at ("" until it reports one there).
    std::string title() const { return titleUrl_ == url_ ? title_ : std::string(); }

    // The material the surface copies (scene field "surfaceMaterial"); setting it gives the
    // surface a new copy at once. Null: the plain "Unlit/Texture" surface.
    Ref<render::Material> surfaceMaterial() const { return options_.surfaceMaterial; }
    void setSurfaceMaterial(Ref<render::Material> material);

    // --- navigation ---
    // Before initialisation the last URL asked for is kept and loaded when the page is ready.
    // An address longer than kMaxUrlBytes is refused (a warning; the page stays).
    void loadUrl(std::string_view url);
    // Reload, back and forward do nothing before initialisation.
    void reload();
    void goBack();
    void goForward();
    // The answer arrives at a later dispatcher drain (false before initialisation); it is
    // dropped when the web view is destroyed first.
    void canGoBack(web::BoolCallback answer);
    void canGoForward(web::BoolCallback answer);

    // A main-frame load is running, and how far it got (0 to 1; 1 once none runs).
    bool isLoading() const { return loading_; }
    float loadProgress() const { return loading_ ? loadProgress_ : 1.0f; }
    // Stops the load in progress; nothing before initialisation or when none runs.
    void stop();

    // --- size and resolution ---
    // The resolution the page starts with; after initialisation it has no effect (logged).
    void setInitialResolution(float pixelsPerMetre);
    void setResolution(float pixelsPerMetre);
    float resolution() const { return resolution_; }
    void setScrollingSensitivity(float sensitivity);
    float scrollingSensitivity() const { return scrollingSensitivity_; }
    // New surface size in metres; the top edge stays where it is.
    void resize(float width, float height);
    void setSize(Vec2 size) { resize(size.x, size.y); }
    Vec2 size() const { return size_; }
    web::PageSize pixelSize() const { return pixelSize_; }

    // --- dialogs ---
    // The page's dialog waiting for an answer, or nullopt.
    const std::optional<web::PageDialog>& dialog() const { return dialog_; }
    // OK (`accept`) or Cancel for the open dialog, with a prompt's text (ignored by the other
    // kinds); dialogClosed follows at once. Nothing happens when no dialog is open.
    void answerDialog(bool accept, std::string_view promptText = {});
    // The page's further dialogs, but a leave-page question, are answered where they arise
    // (an alert as read, a confirm or prompt as cancelled) and never reach dialogOpened,
    // until the page shows another document (WebPage::blockDialogs).
    void blockDialogs();

    // --- page controls ---
    // The control waiting for the user's choice, or nullopt.
    const std::optional<web::PagePicker>& picker() const { return picker_; }
    // Sets the control as the user chose; pickerClosed follows at once. Nothing when no
    // picker is open.
    void answerPicker(const web::PickerAnswer& answer);
    // Leaves the control as it is; pickerClosed follows at once.
    void dismissPicker();

    // --- text fields ---
    // The page's text field that has the focus, as the page last reported it, or nullopt.
    const std::optional<web::PageField>& focusedField() const { return focusedField_; }
    // What a keyboard page shows for the text being edited; sent when it differs from the
    // last, and kept for a page that is not ready yet.
    void showContext(const web::KeyboardContext& context);
    const web::KeyboardContext& context() const { return context_; }

    // --- input ---
    // One key string (key_string.h); ignored before initialisation and when not a key string.
    void handleKeyboardInput(std::string_view key);
    // Pointer input on the surface, 0..1 from the top-left corner (the surface calls these).
    void clickAt(Vec2 point);
    // A drag across the surface by `delta` (same units) that is now at `point`.
    void dragBy(Vec2 delta, Vec2 point);
    // Scrolls by page pixels (positive y: down the page) at a surface point.
    void scrollPixels(Vec2 pixels, Vec2 point);
    // A finger on the surface, 0..1 from the top-left corner: Start puts it down, Move and End
    // move and lift it, Cancel abandons the whole gesture. `finger` tells the fingers apart
    // (0 the first; a second finger pinches). Moves away from a finger's start are scaled by
    // the scrolling sensitivity (at the default the page follows the finger). Ignored while
    // scrolling is off, before initialisation and while a dialog is open (a sequence the
    // dialog interrupted is cancelled when it closes); a Move or End of a finger that is not
    // down is ignored; a Start of a finger already down cancels the old gesture first.
    void touchAt(web::TouchType type, Vec2 point, int finger = 0);
    // A held press on a keyboard page at a surface point (0..1 from the top-left corner), so
    // that a long press can offer more keys; ignored by web pages and before initialisation.
    void pressAt(web::PressType type, Vec2 point);
    // A touch sequence is in progress (a finger is down).
    bool isTouching() const { return !fingers_.empty(); }

    // --- scene ---
    // The page image (the surface's material shows it).
    render::Texture& texture() const { return *texture_; }
    SceneObject& surface() const;
    // The backend's page, for backend-specific inspection (tests, tools); nullptr when none.
    web::WebPage* page() const { return page_.get(); }
    // The surface point (0..1 from the top-left corner) of a point in this object's space.
    Vec2 surfacePointFromLocal(const Vec3& local) const;
    Vec3 localFromSurfacePoint(Vec2 point) const;

    void awake() override;
    // Dismisses a dialog left unanswered too long.
    void update() override;
    void onDestroy() override;

private:
    friend class WebViewSink;
    // The sink's deliveries on the main thread.
    void pageInitialized();
    void pageUrlChanged(std::string url);
    void pageTitleChanged(std::string url, std::string title) {
        titleUrl_ = std::move(url);
        title_ = std::move(title);
    }
    // `mips` are the frame's smaller levels; the texture takes them and gives its old ones back.
    void pageFrame(int width, int height, std::vector<std::uint8_t>&& pixels,
                   render::MipChain& mips, WebViewSink& sink);
    void pageKeyTyped(const std::string& key);
    void pageDialogOpened(const web::PageDialog& dialog);
    void pageDialogClosed();
    void pageLoadingChanged(bool loading, float progress);
    void pagePickerOpened(const web::PagePicker& picker);
    void pageDownload(const web::PageDownload& download);
    void pageFieldChanged(const std::optional<web::PageField>& field);
    // Dismisses an open dialog before a navigation.
    void dismissDialogFor(std::string_view what);
    void closeDialog();

    // The page hears of the fingers down now; Cancel forgets them all.
    void sendTouch(web::TouchType type);
    void cancelTouch();
    void applySize();
    void applySurfaceMaterial();
    web::BoolCallback toMainThread(web::BoolCallback answer);
    web::PageSize computePixelSize() const;

    WebViewOptions options_;
    Vec2 size_;
    float resolution_ = kDefaultResolution;
    float scrollingSensitivity_ = kDefaultScrollingSensitivity;
    web::PageSize pixelSize_;
    bool initialized_ = false;
    std::string url_;
    std::string title_;
    std::string titleUrl_;  // the URL `title_` belongs to
    std::string pendingUrl_;
    bool hasPendingUrl_ = false;
    std::optional<web::PageDialog> dialog_;
    double dialogOpenedAt_ = 0;  // unscaled time
    std::optional<web::PagePicker> picker_;
    std::optional<web::PageField> focusedField_;
    web::KeyboardContext context_;
    bool loading_ = false;
    float loadProgress_ = 1;
    struct Finger {
        int id = 0;
        Vec2 start{0};  // page pixels
        Vec2 last{0};
    };
    std::vector<Finger> fingers_;  // down, in the order they came down
    std::unique_ptr<render::Texture> texture_;
    Ref<SceneObject> surface_;
    std::shared_ptr<web::JobQueue> queue_;
    std::shared_ptr<WebViewSink> sink_;
    std::unique_ptr<web::WebPage> page_;
};

}  // namespace hw::webview
