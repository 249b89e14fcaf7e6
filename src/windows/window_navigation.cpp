// WindowController navigation: the address field (load an address or search for the text),
// reload, back and forward, and the address field and history buttons following the page.

#include "core/extensions.h"
#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/web/dispatcher.h"
#include "platform/webview/web_view.h"
#include "profile/library.h"
#include "windows/address_text.h"
#include "windows/bookmark_star.h"
#include "windows/window_controller.h"

#include <utility>

namespace hw::windows {

namespace {

constexpr Color kHistoryPossible = Color::white();
constexpr Color kHistoryImpossible = Color::gray();

// Enables and whitens a history button whose step is possible, else disables and grays it.
void showHistoryStep(const Ref<ui::Button>& button, bool possible) {
    if (!button) return;
    if (possible) {
        core::Extensions::EnableButton(*button);
    } else {
        core::Extensions::DisableButton(*button);
    }
    if (ui::Image* image = button->image()) {
        image->color = possible ? kHistoryPossible : kHistoryImpossible;
    }
}

}  // namespace

void WindowController::SetUrl(const std::string& url) {
    if (!mainWebView) return;
    if (isInitialized && isWellFormedAbsoluteUri(url)) {
        mainWebView->loadUrl(url);
        return;
    }
    mainWebView->loadUrl(searchPrefix + searchTerm(url) + "/");
}

void WindowController::ReloadWebView() {
    if (isInitialized && mainWebView) mainWebView->reload();
}

void WindowController::StopLoading() {
    if (isInitialized && mainWebView) mainWebView->stop();
}

void WindowController::GoBack() {
    if (!isInitialized || !mainWebView) return;
    const Ref<WindowController> self(this);
    mainWebView->canGoBack([self](bool can) {
        if (can && self && self->mainWebView) self->mainWebView->goBack();
    });
}

void WindowController::GoForward() {
    if (!isInitialized || !mainWebView) return;
    const Ref<WindowController> self(this);
    mainWebView->canGoForward([self](bool can) {
        if (can && self && self->mainWebView) self->mainWebView->goForward();
    });
}

void WindowController::MainWebView_UrlChanged(webview::WebView& sender,
                                              const webview::UrlChangedEventArgs& args) {
    // Answers for a window closed in the meantime are dropped: every step checks the window.
    const Ref<WindowController> self(this);
    engine().service<web::MainThreadDispatcher>().post([self] {
        if (!self || !self->mainWebView) return;
        self->mainWebView->canGoBack([self](bool canBack) {
            if (!self || !self->mainWebView) return;
            self->mainWebView->canGoForward([self, canBack](bool canForward) {
                if (!self) return;
                showHistoryStep(self->backUrlButton, canBack);
                showHistoryStep(self->forwardUrlButton, canForward);
            });
        });
    });
    // Written now, before the posted refresh runs, unless the user is typing there: then the
    // field takes the page's address when the editing ends without a submission.
    if (urlField && !urlField->isFocused()) urlField->setText(shownAddress(args.url));
    profile::Library& library = profile::Library::of(engine());
    if (keepsPage(args.url) && !library.isStartPage(args.url)) {
        keptTitle_ = sender.title();
        library.history().visit(args.url, keptTitle_, profile::nowSeconds());
    }
}

std::string WindowController::shownAddress(const std::string& url) const {
    return profile::Library::of(engine()).isStartPage(url) ? std::string() : url;
}

void WindowController::keepTitle() {
    if (!mainWebView || mainWebView->title() == keptTitle_) return;
    keptTitle_ = mainWebView->title();
    profile::Library& library = profile::Library::of(engine());
    library.history().retitle(mainWebView->url(), keptTitle_);
    library.bookmarks().retitle(mainWebView->url(), keptTitle_);
}

void WindowController::addressEditEnded() {
    textEditEnded();
    // A press in this frame ended it (a tap elsewhere); update() takes that tap off the page.
    textEndedByPress_ = engine().input().getMouseButtonDown(0);
    if (std::exchange(addressSubmitted_, false)) return;
    if (urlField && mainWebView) urlField->setText(shownAddress(mainWebView->url()));
}

void WindowController::ClearSelectUrl() {
    if (!urlField) return;
    urlField->setText("");
    urlField->activateInputField();
}

}  // namespace hw::windows
