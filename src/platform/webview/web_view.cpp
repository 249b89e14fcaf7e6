/*
 * Shows a web page on a quad in the scene and links the two. awake() builds the texture, the
 * surface object and the page; the page's reports return through the sink to the page...()
 * methods, which update the state kept here and raise the events. Pointer input comes in as
 * surface fractions from 0 to 1 and goes out as page pixels, once the page has reported that it is
 * ready. An open dialog holds input back until it is answered, closed or timed out, and the
 * navigation calls dismiss dialog and picker before they reach the page.
 */
#include "platform/webview/web_view.h"

#include "platform/engine/engine.h"
#include "platform/engine/key_string.h"
#include "platform/io/reflection.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/web/dispatcher.h"
#include "platform/web/log_text.h"
#include "platform/web/web_platform.h"
#include "platform/webview/internal/web_view_sink.h"
#include "platform/webview/register_module.h"
#include "platform/webview/web_view_surface.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace hw::webview {
namespace {

// Fails for NaN, both infinities, zero and negatives. Sizes have to pass it because
// surfacePointFromLocal() divides by them.
bool positiveFinite(float v) {
    return std::isfinite(v) && v > 0;
}

std::string describe(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "infinity" : "-infinity";
    // to_string() writes six decimals: 0.600000 is cut to 0.6, and 100.000000 to "100." and then
    // 100. The decimal point stops the cut, so zeros of the whole part survive.
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void registerWebView(io::Registry& registry) {
    io::registerComponent<WebView>(registry, "WebView")
        .property("size", &WebView::size, &WebView::setSize)
        .property("resolution", &WebView::resolution, &WebView::setResolution)
        .property("scrollingSensitivity", &WebView::scrollingSensitivity,
                  &WebView::setScrollingSensitivity)
        .field("initialUrl", &WebView::initialUrl)
        .property("surfaceMaterial", &WebView::surfaceMaterial, &WebView::setSurfaceMaterial);
    io::registerComponent<WebViewSurface>(registry, "WebViewSurface");
}

// Creation throws on a bad size because there is no earlier size to keep; resize() logs the error
// and keeps the old one.
void WebView::checkSize(float width, float height) {
    if (!positiveFinite(width) || !positiveFinite(height)) {
        throw std::invalid_argument("WebView: the size must be positive metres, got " +
                                    describe(width) + " x " + describe(height));
    }
}

WebView& WebView::instantiate(Engine& engine, float width, float height,
                              const WebViewOptions& options) {
    checkSize(width, height);
    engine.service<web::WebPlatform>();  // fail before anything is created
    SceneObject& object = engine.createObject("WebView");
    return object.addComponent<WebView>(width, height, options);
}

WebView::WebView(float width, float height, const WebViewOptions& options)
    : options_(options), size_(width, height) {}

WebView::WebView() : WebView(1, 0.6f, {}) {}

WebView::~WebView() = default;

// The order matters: the pixel size comes first because texture and page are made with it, the
// surface must exist before applySize() can place it, and the sink must exist before the page that
// reports to it.
void WebView::awake() {
    Engine& e = engine();
    web::WebPlatform& platform = e.service<web::WebPlatform>();
    pixelSize_ = computePixelSize();
    // White until the page's first frame, with its smaller levels made here (a fraction of a
    // millisecond), so its first upload is no slower than a page frame's.
    const int width = pixelSize_.width, height = pixelSize_.height;
    texture_ = std::make_unique<render::Texture>();
    std::vector<std::uint8_t> white(std::size_t(width) * std::size_t(height) * 4, 255);
    render::MipChain mips;
    if (width > 0 && height > 0) mips.build(width, height, white);
    texture_->replacePixels(width, height, std::move(white), &mips);
    texture_->setName("WebView page");

    // A copied web view brings its source's surface along; it gets a surface of its own.
    for (std::size_t i = gameObject().childCount(); i-- > 0;) {
        // Runs before the new surface is made, which it would otherwise destroy too. Counting down
        // keeps the remaining indexes valid.
        SceneObject& child = gameObject().childObject(i);
        if (child.getComponent<WebViewSurface>()) e.destroyImmediate(child);
    }
    // The surface: the built-in quad (1 x 1, facing -z) turned to face +z, so the texture's
    // left edge lies at local +x, and scaled to the size in applySize().
    SceneObject& surface = e.createObject("Surface", &transform());
    surface.setLayer(gameObject().layer());
    surface.transform().setLocalRotation(math::angleAxis(180, Vec3(0, 1, 0)));
    auto& filter = surface.addComponent<render::MeshFilter>();
    filter.setMesh(render::Mesh::createBuiltin("quad"));
    surface.addComponent<render::MeshRenderer>();
    // Thin, so a ray meets it where the page is; the quad's scale gives it width and height.
    surface.addComponent<physics::BoxCollider>().setSize(Vec3(1, 1, 0.002f));
    // This component looks for its web view on the parent object, so the surface must stay a
    // direct child.
    surface.addComponent<WebViewSurface>();
    surface_ = Ref<SceneObject>(surface);
    applySurfaceMaterial();
    applySize();

    queue_ = platform.dispatcher().queue();
    sink_ = std::make_shared<WebViewSink>(queue_, Ref<WebView>(this));
    page_ = platform.backend().createPage(web::PageOptions{pixelSize_, options_.content}, sink_);
    // Hands over a context that was set before there was a page; the default one is not sent.
    if (context_ != web::KeyboardContext{}) page_->showContext(context_);
}

void WebView::onDestroy() {
    // Closes the page; whatever the backend still reports for it is dropped by the sink.
    page_.reset();
}

SceneObject& WebView::surface() const {
    return *surface_;
}

// --- navigation ---

void WebView::loadUrl(std::string_view url) {
    if (url.size() > kMaxUrlBytes) {
        engine().log().warning("WebView: refused an address of " + std::to_string(url.size()) +
                               " bytes (at most " + std::to_string(kMaxUrlBytes) +
                               "): " + web::forLog(url.substr(0, 60)) + "...");
        return;
    }
    if (!initialized_) {
        // Until the page is ready only the newest address is kept. The separate flag lets an empty
        // address count as a request too, so that it still takes precedence over initialUrl.
        pendingUrl_ = std::string(url);
        hasPendingUrl_ = true;
        return;
    }
    // The page's script waits while a dialog is open, so the dialog is answered before the page is
    // told to navigate. The picker belongs to a control of the document being left.
    dismissDialogFor("a new address");
    dismissPicker();
    page_->loadUrl(std::string(url));
}

void WebView::reload() {
    // Unlike loadUrl(), a request made before the page is ready is dropped, not remembered.
    if (!initialized_) return;
    dismissDialogFor("a reload");
    dismissPicker();
    page_->reload();
}

void WebView::goBack() {
    if (!initialized_) return;
    dismissDialogFor("going back");
    dismissPicker();
    page_->goBack();
}

void WebView::goForward() {
    if (!initialized_) return;
    dismissDialogFor("going forward");
    dismissPicker();
    page_->goForward();
}

void WebView::stop() {
    if (initialized_ && loading_) page_->stop();
}

// Wraps an answer so that the backend can call it from any thread. The wrapper only posts a job,
// and the reference to the web view is tested when that job runs on the main thread; if the view
// is gone by then, the answer is not called.
web::BoolCallback WebView::toMainThread(web::BoolCallback answer) {
    return [queue = queue_, view = Ref<WebView>(this), answer = std::move(answer)](bool value) {
        if (!queue) return;  // no page was ever made (awake failed)
        queue->post([view, answer, value] {
            if (view) answer(value);
        });
    };
}

void WebView::canGoBack(web::BoolCallback answer) {
    if (!answer) return;
    // Takes the same way through the queue, so the callback does not run inside this call.
    if (!initialized_) return toMainThread(std::move(answer))(false);
    page_->canGoBack(toMainThread(std::move(answer)));
}

void WebView::canGoForward(web::BoolCallback answer) {
    if (!answer) return;
    if (!initialized_) return toMainThread(std::move(answer))(false);
    page_->canGoForward(toMainThread(std::move(answer)));
}

// --- size and resolution ---

void WebView::setInitialResolution(float pixelsPerMetre) {
    if (initialized_) {
        engine().log().warning(
            "WebView: setInitialResolution after initialisation has no effect; use "
            "setResolution");
        return;
    }
    setResolution(pixelsPerMetre);
}

void WebView::setResolution(float pixelsPerMetre) {
    if (!positiveFinite(pixelsPerMetre)) {
        engine().log().error("WebView: ignored resolution " + describe(pixelsPerMetre) +
                             " (pixels per metre must be positive)");
        return;
    }
    resolution_ = pixelsPerMetre;
    applySize();
}

void WebView::setScrollingSensitivity(float sensitivity) {
    // Zero is allowed: drags then scroll nothing and a touch stays where it started.
    if (!std::isfinite(sensitivity) || sensitivity < 0) {
        engine().log().error("WebView: ignored scrolling sensitivity " + describe(sensitivity) +
                             " (must be zero or positive)");
        return;
    }
    scrollingSensitivity_ = sensitivity;
}

void WebView::resize(float width, float height) {
    if (!positiveFinite(width) || !positiveFinite(height)) {
        engine().log().error("WebView: ignored size " + describe(width) + " x " + describe(height) +
                             " (metres must be positive)");
        return;
    }
    size_ = Vec2(width, height);
    applySize();
}

web::PageSize WebView::computePixelSize() const {
    // At 1000 pixels per metre a side of 0.6 m gives 600 pixels, and one of 0.0004 m rounds to 0
    // and is raised to 1. Clamping before the cast keeps the value within int. Each side is
    // clamped by itself, so the page's proportions change when only one reaches the limit.
    const auto side = [&](float metres) {
        const double pixels = std::round(static_cast<double>(metres) * resolution_);
        return static_cast<int>(std::clamp(pixels, 1.0, static_cast<double>(kMaxPagePixels)));
    };
    return web::PageSize{side(size_.x), side(size_.y)};
}

void WebView::setSurfaceMaterial(Ref<render::Material> material) {
    options_.surfaceMaterial = std::move(material);
    // Before awake() the material is only stored; awake() applies it.
    if (surface_) applySurfaceMaterial();
}

void WebView::applySurfaceMaterial() {
    auto* renderer = surface_->getComponent<render::MeshRenderer>();
    if (!renderer) return;
    // Works on an instance of the caller's material, so the name and texture set below do not
    // change the original.
    std::unique_ptr<render::Material> material =
        options_.surfaceMaterial ? render::Material::instantiate(*options_.surfaceMaterial)
                                 : render::Material::withShader("Unlit/Texture");
    material->setName("WebView surface");
    material->setMainTexture(Ref<render::Texture>(texture_.get()));
    renderer->setMaterial(std::move(material));
}

void WebView::applySize() {
    // The setters may run before awake() has made the surface; only the numbers are updated then.
    if (surface_) {
        Transform& t = surface_->transform();
        // The view's origin is the middle of the top edge and the quad's is its centre: with a
        // height of 0.6 the quad moves to y = -0.3 and reaches from 0 to -0.6.
        t.setLocalPosition(Vec3(0, -size_.y / 2, 0));
        t.setLocalScale(Vec3(size_.x, size_.y, 1));
    }
    const web::PageSize pixels = computePixelSize();
    const double wanted =
        std::max(static_cast<double>(size_.x), static_cast<double>(size_.y)) * resolution_;
    // The half pixel leaves out sides that merely round down to the limit.
    if (wanted > kMaxPagePixels + 0.5) {
        engine().log().warning("WebView: page of " + describe(size_.x) + " x " + describe(size_.y) +
                               " m at " + describe(resolution_) + " pixels per metre clamped to " +
                               std::to_string(kMaxPagePixels) + " pixels a side");
    }
    // Going from 1 m at 800 pixels per metre to 2 m at 400 changes the quad but not the page, so
    // the page is spared a new layout.
    if (pixels == pixelSize_) return;
    pixelSize_ = pixels;
    if (page_) page_->resize(pixelSize_);
}

// --- input ---

void WebView::handleKeyboardInput(std::string_view key) {
    if (!isKeyString(key)) {
        // Only the length is logged, which keeps typed text out of the log.
        engine().log().warning("WebView: ignored keyboard input that is not a key string (" +
                               std::to_string(key.size()) + " bytes)");
        return;
    }
    // Keys that come too early or during a dialog are dropped, not queued.
    if (initialized_ && !dialog_) page_->keyInput(std::string(key));
}

void WebView::pressAt(web::PressType type, Vec2 point) {
    if (!initialized_ || options_.content != web::PageContent::Keyboard || dialog_) return;
    point = glm::clamp(point, Vec2(0), Vec2(1));
    page_->press(type, point * Vec2(pixelSize_.width, pixelSize_.height));
}

void WebView::showContext(const web::KeyboardContext& context) {
    // The context is kept even without a page, so awake() can pass it on.
    if (context == context_) return;
    context_ = context;
    if (page_) page_->showContext(context_);
}

void WebView::clickAt(Vec2 point) {
    point = glm::clamp(point, Vec2(0), Vec2(1));
    // On a page of 1000 x 600 pixels the point (0.25, 0.5) becomes pixel (250, 300).
    const Vec2 pixel = point * Vec2(pixelSize_.width, pixelSize_.height);
    // The click still focuses the web view's window when a dialog keeps it from the page.
    if (initialized_ && options_.clickingEnabled && !dialog_) page_->click(pixel);
    if (!queue_) return;
    // Posted so that handlers run at a drain and not inside the caller's pointer handling. The
    // point and pixel are fixed now, so a resize before the drain does not alter them; the view
    // may be gone by then and is tested first.
    queue_->post([view = Ref<WebView>(this), args = ClickedEventArgs{point, pixel}] {
        if (view)
            view->pageClicked.invokeEach(
                [&](const std::exception_ptr& e) {
                    view->engine().reportException(view.get(), "pageClicked", e);
                },
                args);
    });
}

void WebView::dragBy(Vec2 delta, Vec2 point) {
    const Vec2 pagePixels(pixelSize_.width, pixelSize_.height);
    // The content follows the pointer: dragging down the surface scrolls the page up.
    scrollPixels(-delta * pagePixels * (scrollingSensitivity_ / kDefaultScrollingSensitivity),
                 point);
}

void WebView::scrollPixels(Vec2 pixels, Vec2 point) {
    if (!initialized_ || !options_.scrollingEnabled || dialog_) return;
    // Also catches a drag distance from dragBy() that is not finite.
    if (!math::isFinite(pixels)) return;
    if (pixels.x == 0 && pixels.y == 0) return;
    const Vec2 pagePixels(pixelSize_.width, pixelSize_.height);
    page_->scroll(pixels, glm::clamp(point, Vec2(0), Vec2(1)) * pagePixels);
}

// Keeps in fingers_ the fingers the page knows to be down, and sends the whole list with each
// report. Moves and Ends of a finger not in the list are dropped, such as those that follow a
// cancelled gesture or a Start that a dialog held back.
void WebView::touchAt(web::TouchType type, Vec2 point, int finger) {
    if (!initialized_ || !page_ || !options_.scrollingEnabled || dialog_) return;
    if (!math::isFinite(point)) return;
    const Vec2 pagePixels(pixelSize_.width, pixelSize_.height);
    // This is where the finger really is; the page gets the start plus the scaled travel. At twice
    // the default sensitivity, a finger that went down at x = 100 and is now at 140 is reported at
    // 180, limited to the page's edge.
    Vec2 pixel = glm::clamp(point, Vec2(0), Vec2(1)) * pagePixels;
    auto down = std::find_if(fingers_.begin(), fingers_.end(),
                             [&](const Finger& f) { return f.id == finger; });
    switch (type) {
        case web::TouchType::Start:
            // A second Start for a finger already down means its End never came. This cancels the
            // gesture of the other fingers too and invalidates the iterator found above.
            if (down != fingers_.end()) cancelTouch();
            fingers_.push_back({finger, pixel, pixel});
            return sendTouch(web::TouchType::Start);
        case web::TouchType::Cancel:
            return cancelTouch();
        case web::TouchType::Move:
        case web::TouchType::End:
            if (down == fingers_.end()) return;
            break;
    }
    // The travel is scaled as a mouse drag's would be; at the default sensitivity the touch
    // stays under the finger.
    down->last = glm::clamp(down->start + (pixel - down->start) * (scrollingSensitivity_ /
                                                                   kDefaultScrollingSensitivity),
                            Vec2(0), pagePixels);
    // Removed before sending, because an End lists only the fingers still on the page.
    if (type == web::TouchType::End) fingers_.erase(down);
    sendTouch(type);
}

// Start appends and End erases in place, so the list stays in the order the fingers came down.
// Unscaled time keeps a flick's speed independent of the engine's time scale.
void WebView::sendTouch(web::TouchType type) {
    std::vector<web::TouchPoint> points;
    for (const Finger& f : fingers_) points.push_back({f.id, f.last});
    page_->touch(type, points, engine().time().unscaledTime);
}

void WebView::cancelTouch() {
    // With no finger down the page hears nothing, so callers need not check first.
    if (fingers_.empty()) return;
    fingers_.clear();
    if (page_) page_->touch(web::TouchType::Cancel, {}, engine().time().unscaledTime);
}

// --- page controls ---

void WebView::answerPicker(const web::PickerAnswer& answer) {
    if (!picker_) return;
    if (page_) page_->answerPicker(answer);
    dismissPicker();
}

void WebView::dismissPicker() {
    if (!picker_) return;
    // Cleared before the event, so a handler already finds no picker and a nested call returns at
    // once.
    picker_.reset();
    pickerClosed.invokeEach(
        [&](const std::exception_ptr& e) { engine().reportException(this, "pickerClosed", e); });
}

// --- dialogs ---

void WebView::answerDialog(bool accept, std::string_view promptText) {
    if (!dialog_) return;
    // The page is answered first: closeDialog() may send it a touch cancel, which should reach a
    // page that is running again.
    if (page_) page_->answerDialog(accept, std::string(promptText));
    closeDialog();
}

void WebView::blockDialogs() {
    if (page_) page_->blockDialogs();
}

void WebView::dismissDialogFor(std::string_view what) {
    if (!dialog_) return;
    engine().log().info("WebView: dismissed a JavaScript " +
                        std::string(web::dialogKindName(dialog_->kind)) + " dialog for " +
                        std::string(what));
    // Clears dialog_, so the log entry that reads its kind has to come first.
    answerDialog(false);
}

void WebView::closeDialog() {
    // Cleared before the handlers run, so input they send is no longer held back.
    dialog_.reset();
    // A touch the dialog interrupted is cancelled once the page runs again.
    cancelTouch();
    dialogClosed.invokeEach(
        [&](const std::exception_ptr& e) { engine().reportException(this, "dialogClosed", e); });
}

void WebView::update() {
    // Unscaled time lets the timeout run on while the engine's time is slowed or stopped.
    if (!dialog_ || engine().time().unscaledTime - dialogOpenedAt_ < kDialogTimeout) return;
    engine().log().warning(
        "WebView: dismissed a JavaScript " + std::string(web::dialogKindName(dialog_->kind)) +
        " dialog left unanswered for " + std::to_string(static_cast<int>(kDialogTimeout)) +
        " s: " + web::forLog(dialog_->message));
    answerDialog(false);
}

// Seen from the front, the page's left edge is at local +x, hence the reversed x. On a view of 1 x
// 0.6 m, local (-0.25, -0.3) gives (0.75, 0.5). The result is not clamped: a point beside the
// surface falls outside 0 to 1.
Vec2 WebView::surfacePointFromLocal(const Vec3& local) const {
    return Vec2((size_.x / 2 - local.x) / size_.x, -local.y / size_.y);
}

// The inverse: (0.75, 0.5) on the same view gives back (-0.25, -0.3, 0).
Vec3 WebView::localFromSurfacePoint(Vec2 point) const {
    return Vec3(size_.x / 2 - point.x * size_.x, -point.y * size_.y, 0);
}

// --- deliveries from the page (main thread) ---

void WebView::pageInitialized() {
    if (initialized_) return;
    // Set before the event, so a handler's loadUrl() goes straight to the page.
    initialized_ = true;
    // The page may have been created before the last size change reached it.
    page_->resize(pixelSize_);
    initialized.invokeEach(
        [&](const std::exception_ptr& e) { engine().reportException(this, "initialized", e); });
    // initialUrl is a fallback for when no address was waiting. It goes through loadUrl() and so
    // through the length check, which a waiting address has already passed.
    if (!hasPendingUrl_ && !initialUrl.empty()) loadUrl(initialUrl);
    if (hasPendingUrl_ && !isDestroyed()) {
        hasPendingUrl_ = false;
        page_->loadUrl(std::exchange(pendingUrl_, {}));
    }
}

void WebView::pageUrlChanged(std::string url) {
    // Stored before the event, so the view's own state is current when handlers run.
    url_ = std::move(url);
    const UrlChangedEventArgs args{url_};
    urlChanged.invokeEach(
        [&](const std::exception_ptr& e) { engine().reportException(this, "urlChanged", e); },
        args);
}

void WebView::pageFrame(int width, int height, std::vector<std::uint8_t>&& pixels,
                        render::MipChain& mips, WebViewSink& sink) {
    // The pixel buffer must match exactly: 1000 x 600 needs 2,400,000 bytes. The limits are tested
    // before the product is formed. The size is not compared with pixelSize_, so a frame drawn
    // before a resize is still shown.
    const bool sizeOk = width > 0 && height > 0 && width <= kMaxPagePixels &&
                        height <= kMaxPagePixels &&
                        pixels.size() == static_cast<std::size_t>(width) * height * 4;
    if (!sizeOk) {
        engine().log().error("WebView: dropped a page frame of " + std::to_string(width) + " x " +
                             std::to_string(height) + " with " + std::to_string(pixels.size()) +
                             " bytes");
        return;
    }
    // The texture hands back its former pixels, and the sink keeps them with the levels for a
    // later frame, which saves allocating them again.
    std::vector<std::uint8_t> previous =
        texture_->replacePixels(width, height, std::move(pixels), &mips);
    sink.giveBackBuffer(std::move(previous), std::move(mips));
}

void WebView::pageDialogOpened(const web::PageDialog& dialog) {
    // On this path dialog_ stays unset, so input is not held back and dialogClosed is not raised.
    if (dialogOpened.empty()) {
        // No one to ask: what a browser without a user would do. A question is not answered
        // yes, so the page never acts on a choice nobody made.
        const bool accept =
            dialog.kind == web::DialogKind::Alert || dialog.kind == web::DialogKind::BeforeUnload;
        page_->answerDialog(accept, {});
        engine().log().info("WebView: " + std::string(accept ? "accepted" : "dismissed") +
                            " a JavaScript " + std::string(web::dialogKindName(dialog.kind)) +
                            " dialog: " + web::forLog(dialog.message));
        return;
    }
    // A page opens one dialog at a time; one still shown here went without a word.
    if (dialog_) closeDialog();
    // Set before the event, because answerDialog() does nothing without it; the time starts the
    // timeout in update().
    dialog_ = dialog;
    dialogOpenedAt_ = engine().time().unscaledTime;
    engine().log().info("WebView: the page opened a JavaScript " +
                        std::string(web::dialogKindName(dialog.kind)) +
                        " dialog: " + web::forLog(dialog.message));
    // Raised with the delivery's own copy: a handler may answer (and clear dialog_) at once.
    dialogOpened.invokeEach(
        [&](const std::exception_ptr& e) { engine().reportException(this, "dialogOpened", e); },
        dialog);
}

void WebView::pageDialogClosed() {
    // A report that comes after the view has answered finds no dialog, so dialogClosed is not
    // raised twice for it.
    if (dialog_) closeDialog();
}

void WebView::pageLoadingChanged(bool loading, float progress) {
    // std::clamp would let NaN through, and NaN never equals the stored progress, so repeated
    // reports would keep raising the event.
    const float shown = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    // Progress counts only while loading; a repeated "not loading" is dropped whatever its
    // progress.
    if (loading == loading_ && (!loading || shown == loadProgress_)) return;
    loading_ = loading;
    // A load that ended shows full progress, also when it failed or was stopped.
    loadProgress_ = loading ? shown : 1.0f;
    loadingChanged.invokeEach(
        [&](const std::exception_ptr& e) { engine().reportException(this, "loadingChanged", e); });
}

void WebView::pagePickerOpened(const web::PagePicker& picker) {
    if (pickerOpened.empty()) {
        engine().log().info("WebView: nobody shows the page's " +
                            std::string(web::pickerKindName(picker.kind)) +
                            " control; it stays as it is");
        return;
    }
    // Closes the older picker with its event first, so listeners can take it down before the new
    // one opens.
    if (picker_) dismissPicker();
    picker_ = picker;
    // Raised with the delivery's own copy: a handler may answer (and clear picker_) at once.
    pickerOpened.invokeEach(
        [&](const std::exception_ptr& e) { engine().reportException(this, "pickerOpened", e); },
        picker);
}

void WebView::pageDownload(const web::PageDownload& download) {
    downloadChanged.invokeEach(
        [&](const std::exception_ptr& e) { engine().reportException(this, "downloadChanged", e); },
        download);
}

void WebView::pageFieldChanged(const std::optional<web::PageField>& field) {
    // The event carries no field, so handlers have to read it from the view; it is stored before
    // they run.
    if (field == focusedField_) return;
    focusedField_ = field;
    focusedFieldChanged.invokeEach([&](const std::exception_ptr& e) {
        engine().reportException(this, "focusedFieldChanged", e);
    });
}

void WebView::pageKeyTyped(const std::string& key) {
    // Reports that are not key strings are dropped here without a log entry, unlike in
    // handleKeyboardInput().
    if (!isKeyString(key)) return;
    keyTyped.invokeEach(
        [&](const std::exception_ptr& e) { engine().reportException(this, "keyTyped", e); }, key);
}

}  // namespace hw::webview
