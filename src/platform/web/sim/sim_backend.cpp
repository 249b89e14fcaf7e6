/*
 * Plays a browser against a site map instead of the network, advancing only when frameStep ticks
 * the pages. A navigation is not carried out at once: it may first be held by a leave-page dialog,
 * then waits in pending_ until its frames run out and tick commits it to the history and shows the
 * document. Input changes the document or the keyboard state and marks the page dirty, and a tick
 * paints at most once however much has changed. Results go out through the page's sink.
 */
#include "platform/web/sim/sim_backend.h"

#include "platform/engine/key_string.h"
#include "platform/text/text_system.h"
#include "platform/web/percent_encoding.h"
#include "platform/web/sim/keyboard_layout.h"
#include "platform/web/sim/painter.h"
#include "platform/web/sim/url.h"

#include <algorithm>

namespace hw::web::sim {

// --- SimPage ---

namespace {
// How far a load just asked for is shown to have got.
constexpr float kRequestedProgress = 0.1f;
}  // namespace

// The page enters itself in the backend's list and takes itself out on destruction, so the backend
// must outlive its pages.
SimPage::SimPage(SimBackend& backend, const PageOptions& options, std::shared_ptr<PageSink> sink)
    : backend_(backend),
      options_(options),
      sink_(std::move(sink)),
      initFramesLeft_(backend.siteMap_.initFrames) {
    backend_.pages_.push_back(this);
}

SimPage::~SimPage() {
    std::erase(backend_.pages_, this);
}

// Loads, reloads and history moves share this path. Before initialization, and on the keyboard
// page, they are dropped, not queued. A new request replaces one that is still pending.
void SimPage::request(Step step, std::string url) {
    if (!initialized_ || options_.content == PageContent::Keyboard) return;
    if (dialog_) {
        // A navigation takes the page away from its dialog, which closes unanswered.
        dialog_.reset();
        sink_->dialogClosed();
    }
    Pending pending{step, std::move(url), backend_.siteMap_.loadFrames};
    // The warning needs both a page that asks for it and a user who has interacted with that page.
    // The navigation then waits inside the dialog, and loading is reported only once leaving is
    // accepted.
    if (doc_ && doc_->pageContent && doc_->pageContent->leaveWarning && doc_->userActivated) {
        return openDialog({.kind = DialogKind::BeforeUnload}, {}, std::move(pending));
    }
    pending_ = std::move(pending);
    sink_->loadingChanged(true, kRequestedProgress);
}

void SimPage::openDialog(PageDialog dialog, std::string target, std::optional<Pending> leaving) {
    // touch ignores fingers while a dialog is open, so the lift would not clear this, and a later
    // move would scroll from a stale point.
    touchAt_.reset();
    // While dialogs are blocked the sink is not told and the answer is given at once: an alert is
    // accepted, a confirm or prompt declined. Leaving a page is still asked about. The kind is
    // read here, before `dialog` is moved from.
    const bool answered = dialogsBlocked_ && dialog.kind != DialogKind::BeforeUnload;
    const bool alert = dialog.kind == DialogKind::Alert;
    if (!answered) sink_->dialogOpened(dialog);
    dialog_ = OpenDialog{std::move(dialog), std::move(target), std::move(leaving)};
    if (answered) answerDialog(alert, {});
}

void SimPage::answerDialog(bool accept, const std::string& promptText) {
    if (!dialog_) return;
    // Taken out before it is acted on: loadUrl goes through request, which would otherwise find
    // the dialog still open and report it closed.
    OpenDialog answered = std::move(*dialog_);
    dialog_.reset();
    switch (answered.dialog.kind) {
        case DialogKind::Alert:
            return loadUrl(answered.target);
        case DialogKind::Confirm:
            if (accept) loadUrl(answered.target);
            return;
        case DialogKind::Prompt:
            if (accept) loadUrl(answered.target + percentEncode(promptText));
            return;
        case DialogKind::BeforeUnload:
            // Leaving was agreed to: the held navigation goes without asking again.
            if (accept && answered.leaving) {
                pending_ = std::move(answered.leaving);
                sink_->loadingChanged(true, kRequestedProgress);
            }
            return;
    }
}

void SimPage::stop() {
    if (!pending_) return;
    pending_.reset();
    sink_->loadingChanged(false, 1);
}

void SimPage::answerPicker(const PickerAnswer&) {
    // The simulated web's pages have no controls of that kind, so none is ever open.
}

void SimPage::loadUrl(const std::string& url) {
    request(Step::Load, url);
}

void SimPage::reload() {
    if (!history_.empty()) request(Step::Reload);
}

void SimPage::goBack() {
    if (history_.canGoBack()) request(Step::Back);
}

void SimPage::goForward() {
    if (history_.canGoForward()) request(Step::Forward);
}

void SimPage::canGoBack(BoolCallback answer) {
    answer(history_.canGoBack());
}

void SimPage::canGoForward(BoolCallback answer) {
    answer(history_.canGoForward());
}

void SimPage::resize(PageSize size) {
    if (size == options_.size) return;
    options_.size = size;
    // Nothing is painted before initialization, and the tick that completes it marks the page
    // dirty itself.
    dirty_ = initialized_;
}

void SimPage::press(PressType type, Vec2 pixel) {
    if (type == PressType::Up && options_.content == PageContent::Keyboard) click(pixel);
}

void SimPage::click(Vec2 pixel) {
    if (!initialized_) return;
    const Vec2 point = pixel / Vec2(options_.size.width, options_.size.height);
    if (options_.content == PageContent::Keyboard) {
        const KeyCap* key = KeyboardLayout::standard().keyAt(point);
        if (!key) return;
        if (key->key.empty()) {
            // Shift holds for one key: Shift then "a" sends "A", and the next "a" is plain again.
            // Pressing Shift twice turns it off.
            shift_ = !shift_;
        } else {
            sink_->keyTyped(shift_ ? key->shifted : key->key);
            shift_ = false;
        }
        dirty_ = true;
        return;
    }
    if (!doc_ || dialog_) return;
    doc_->userActivated = true;
    const SimLink* link = doc_->linkAt(point);
    if (link && link->dialog) {
        openDialog(*link->dialog, link->target, std::nullopt);
    } else if (auto target = doc_->click(point)) {
        loadUrl(*target);
    }
    dirty_ = true;
}

void SimPage::scroll(Vec2 delta, Vec2 pixel) {
    if (!doc_ || dialog_ || options_.size.height <= 0) return;
    const float before = doc_->scroll;
    doc_->scrollBy(delta.y / static_cast<float>(options_.size.height));
    dirty_ = dirty_ || doc_->scroll != before;
}

void SimPage::keyInput(const std::string& key) {
    if (!doc_ || dialog_ || !isKeyString(key)) return;
    doc_->userActivated = true;
    if (auto submit = doc_->key(key)) loadUrl(*submit);
    dirty_ = true;
}

void SimPage::touch(TouchType type, const std::vector<TouchPoint>& fingers, double seconds) {
    if (!doc_ || dialog_) return;
    // One finger scrolls, the page following it. The simulated web does not zoom: with a
    // second finger down nothing scrolls until the fingers have lifted.
    const bool one = fingers.size() == 1;
    switch (type) {
        case TouchType::Start:
            doc_->userActivated = true;
            touchAt_ = one ? std::optional(fingers.front().pixel) : std::nullopt;
            return;
        case TouchType::Move:
            if (!touchAt_ || !one) return;
            // The content follows the finger: moving it up scrolls down the page.
            scroll(*touchAt_ - fingers.front().pixel, fingers.front().pixel);
            // Each move is measured from the one before: a finger going from y 300 to 280 on a
            // page 800 pixels high scrolls by 20 / 800 = 0.025 of a view.
            touchAt_ = fingers.front().pixel;
            return;
        case TouchType::End:
        case TouchType::Cancel:
            touchAt_.reset();
            return;
    }
}

void SimPage::tick() {
    if (!initialized_) {
        // Compared before decrementing: an initFrames of 2 skips two ticks and initializes on the
        // third, and 0 initializes on the first. The frames of a pending load count the same way.
        if (initFramesLeft_-- > 0) return;
        initialized_ = true;
        dirty_ = true;
        sink_->initialized();
    } else if (pending_ && pending_->framesLeft-- <= 0) {
        // Moved out first because commit calls the sink, and a navigation requested from there
        // must not be cleared afterwards.
        const Pending pending = std::move(*pending_);
        pending_.reset();
        commit(pending);
        // A simulated page has nothing that loads after it: it is done once it commits.
        sink_->loadingChanged(false, 1);
    }
    // Glyphs the last picture was waiting for arrived: painted again with them.
    text::TextSystem* text = text::TextSystem::sharedIfMade();
    if (glyphsMissing_ && text && text->glyphs().generation() != paintedGlyphs_) dirty_ = true;
    if (dirty_) paint();
}

// A load adds a history entry even when it fails, so an error page has its place in the history
// too; a reload or a history move only shows an entry already there.
void SimPage::commit(const Pending& pending) {
    switch (pending.step) {
        case Step::Load: {
            const std::optional<std::string> url = normalizeUrl(pending.url);
            if (!url) {
                const std::string shown = escapeForDisplay(cleanUrlInput(pending.url));
                history_.push(shown.empty() ? "about:blank" : shown);
                return show(history_.current(), "This address is not valid.");
            }
            // No result means the redirects did not come to an end; the address before redirection
            // then becomes the entry.
            const std::optional<std::string> final = backend_.siteMap_.followRedirects(*url);
            history_.push(final.value_or(*url));
            return show(history_.current(), final ? "" : "This page redirected too many times.");
        }
        case Step::Reload:
            return show(history_.current());
        case Step::Back:
            if (history_.back()) show(history_.current());
            return;
        case Step::Forward:
            if (history_.forward()) show(history_.current());
            return;
    }
}

void SimPage::show(std::string url, const std::string& error) {
    // A load already pending when the dialog opened still runs to its commit, so a dialog can be
    // open here.
    if (dialog_) {  // its page is gone
        dialog_.reset();
        sink_->dialogClosed();
    }
    // The site is searched only when there is no error yet; a miss then gets an error text of its
    // own, so a document without content always carries one.
    const SimPageContent* pageContent = error.empty() ? backend_.siteMap_.find(url) : nullptr;
    dialogsBlocked_ = false;
    doc_ = SimDocument::open(
        url, pageContent, pageContent || !error.empty() ? error : "This page could not be found.");
    dirty_ = true;
    // As a browser names a page without a title: by its address.
    std::string title = pageContent && !pageContent->title.empty() ? pageContent->title : url;
    sink_->urlChanged(url);
    sink_->titleChanged(std::move(url), std::move(title));
}

void SimPage::paint() {
    dirty_ = false;
    std::vector<std::uint8_t> pixels = sink_->spareFrameBuffer();
    text::TextSystem* text = text::TextSystem::shared();
    if (text) text->glyphs().collect();
    // The generation is noted before drawing, so that tick can tell by comparing whether glyphs
    // have arrived since.
    paintedGlyphs_ = text ? text->glyphs().generation() : 0;
    glyphsMissing_ = false;
    if (options_.content == PageContent::Keyboard) {
        glyphsMissing_ =
            !paintKeyboard(KeyboardLayout::standard(), shift_, options_.size, pixels, text);
    } else if (doc_) {
        glyphsMissing_ = !paintDocument(*doc_, options_.size, pixels, text);
    } else {
        paintBlank(options_.size, pixels);
    }
    ++framesPainted_;
    sink_->frame(options_.size.width, options_.size.height, std::move(pixels));
    // The field is compared after each paint and sent only when it differs from the last report,
    // which includes losing the focus. It is copied into reportedField_ before being moved into
    // the sink.
    if (std::optional<PageField> field = focusedField(); field != reportedField_) {
        reportedField_ = field;
        sink_->fieldChanged(std::move(field));
    }
}

std::optional<PageField> SimPage::focusedField() const {
    if (!doc_ || !doc_->pageContent || doc_->focusedField < 0) return std::nullopt;
    const auto i = static_cast<std::size_t>(doc_->focusedField);
    const SimRect& r = doc_->pageContent->fields[i].rect;
    const std::string& text = doc_->fieldTexts[i];
    // Clamped because substr throws for a start beyond the end. With the text "hello" and the
    // caret at 2, `before` is "he" and `after` is "llo"; `selected` stays empty.
    const std::size_t caret = std::min(doc_->carets[i], text.size());
    const Vec2 page(static_cast<float>(options_.size.width),
                    static_cast<float>(options_.size.height));
    return PageField{.type = "text",
                     .before = text.substr(0, caret),
                     .after = text.substr(caret),
                     .position = Vec2(r.x, r.y - doc_->scroll) * page,
                     .size = Vec2(r.width, r.height) * page};
}

// --- SimBackend ---

SimBackend::SimBackend(SiteMap siteMap) : siteMap_(std::move(siteMap)) {}

std::unique_ptr<SimBackend> SimBackend::fromFile(const std::filesystem::path& siteMap) {
    return std::make_unique<SimBackend>(SiteMap::load(siteMap));
}

SimBackend::~SimBackend() = default;

std::unique_ptr<WebPage> SimBackend::createPage(const PageOptions& options,
                                                std::shared_ptr<PageSink> sink) {
    return std::make_unique<SimPage>(*this, options, std::move(sink));
}

// Ticks the pages in the order they were made; initFrames and loadFrames are counted in calls of
// this method.
void SimBackend::frameStep() {
    // A page may be destroyed by what a tick leads to only at a later drain, never during
    // this loop; still, iterate over a copy so a page made meanwhile waits for the next step.
    const std::vector<SimPage*> pages = pages_;
    for (SimPage* page : pages) page->tick();
}

}  // namespace hw::web::sim
