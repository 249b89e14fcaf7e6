#pragma once
// SimBackend: an in-process, deterministic web for tests and for machines without a browser.
//
// Pages come from a SiteMap (site_map.h). Each web view gets a SimPage that behaves like a
// browser tab, counted in frames (one backend frame step per engine frame):
// - it reports initialised `initFrames` frame steps after it was created;
// - a navigation (load, reload, back, forward) commits `loadFrames` frame steps after it was
//   asked for; a newer request replaces one still waiting;
// - a load follows the site map's redirects and commits the final URL; a new load drops the
//   forward entries of the history, back and forward move through it;
// - every commit reports URL-changed; a URL that is not absolute, not in the site map or
//   caught in a redirect loop shows the error page (and is still a history entry);
// - clicks follow links and focus fields, keys type into the focused field (sim_document.h),
//   drags and touch moves scroll (a touch scrolls with the finger, without momentum; two
//   fingers neither scroll nor zoom);
// - its scripts (site_map.h) open dialogs: a link that asks first, a page that asks before it
//   is left; while a dialog waits for its answer the page takes no input, and a navigation
//   asked for meanwhile closes the dialog unanswered first (the web view is told);
// - a navigation reports loading from its request to its commit, and stop() drops it;
// - whenever what it shows changes it paints a plain image of itself (painter.h) into the
//   web view's texture, at most once per frame.
// A keyboard page (PageContent::Keyboard) shows KeyboardLayout::standard() and reports the
// key under each click; its Shift key shifts the next key.
//
// Main thread only (like every backend call). Tests look into a page with
// dynamic_cast<SimPage*>(webView.page()).

#include "platform/web/sim/navigation_history.h"
#include "platform/web/sim/sim_document.h"
#include "platform/web/sim/site_map.h"
#include "platform/web/web_view_backend.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace hw::web::sim {

class SimBackend;

class SimPage final : public WebPage {
public:
    SimPage(SimBackend& backend, const PageOptions& options, std::shared_ptr<PageSink> sink);
    ~SimPage() override;

    void loadUrl(const std::string& url) override;
    void reload() override;
    void goBack() override;
    void goForward() override;
    void canGoBack(BoolCallback answer) override;
    void canGoForward(BoolCallback answer) override;
    void resize(PageSize size) override;
    void click(Vec2 pixel) override;
    void scroll(Vec2 delta, Vec2 pixel) override;
    void keyInput(const std::string& key) override;
    void touch(TouchType type, const std::vector<TouchPoint>& fingers, double seconds) override;
    void answerDialog(bool accept, const std::string& promptText) override;
    void blockDialogs() override { dialogsBlocked_ = true; }
    // Drops the navigation still waiting to commit.
    void stop() override;
    void answerPicker(const PickerAnswer& answer) override;
    // The simulated keyboard types a key when its press is let go over it; it has one layout
    // and no readout, so it shows no context. Web pages report their focused field whenever
    // they are painted anew and it changed.
    void press(PressType type, Vec2 pixel) override;
    void showContext(const KeyboardContext&) override {}

    // --- inspection ---
    bool initialized() const { return initialized_; }
    PageContent content() const { return options_.content; }
    PageSize size() const { return options_.size; }
    // The shown page; nullptr before the first commit.
    const SimDocument* document() const { return doc_ ? &*doc_ : nullptr; }
    const NavigationHistory& history() const { return history_; }
    // A navigation is waiting to commit.
    bool loading() const { return pending_.has_value(); }
    // Images painted so far.
    std::size_t framesPainted() const { return framesPainted_; }
    // The dialog waiting for its answer, or nullptr.
    const PageDialog* dialog() const { return dialog_ ? &dialog_->dialog : nullptr; }

    // One frame step (SimBackend::frameStep).
    void tick();

private:
    enum class Step { Load, Reload, Back, Forward };
    struct Pending {
        Step step;
        std::string url;
        int framesLeft;
    };
    // A navigation; a page with a leave warning that the user used asks first.
    void request(Step step, std::string url = {});
    void openDialog(PageDialog dialog, std::string target, std::optional<Pending> leaving);
    void commit(const Pending& pending);
    // Builds the document for a committed URL and reports it.
    void show(std::string url, const std::string& error = {});
    void paint();
    // The document's focused field as the page reports it (type "text"), or nullopt.
    std::optional<PageField> focusedField() const;

    SimBackend& backend_;
    PageOptions options_;
    std::shared_ptr<PageSink> sink_;
    int initFramesLeft_;
    bool initialized_ = false;
    std::optional<Pending> pending_;
    struct OpenDialog {
        PageDialog dialog;
        std::string target;              // the link asking, followed on OK
        std::optional<Pending> leaving;  // the navigation a leave-page question holds
    };
    std::optional<OpenDialog> dialog_;
    bool dialogsBlocked_ = false;  // answered as they open, until the next document
    std::optional<Vec2> touchAt_;  // page pixel of the finger during a touch
    NavigationHistory history_;
    std::optional<SimDocument> doc_;
    bool shift_ = false;                      // keyboard pages
    std::optional<PageField> reportedField_;  // the focused field last reported
    bool dirty_ = false;
    // The last picture lacks glyphs that were being made; the glyph generation it saw.
    bool glyphsMissing_ = false;
    std::uint64_t paintedGlyphs_ = 0;
    std::size_t framesPainted_ = 0;
};

class SimBackend final : public WebViewBackend {
public:
    explicit SimBackend(SiteMap siteMap);
    // Reads the site map file (io::FileError with file, JSON path and reason).
    static std::unique_ptr<SimBackend> fromFile(const std::filesystem::path& siteMap);
    ~SimBackend() override;

    std::string_view name() const override { return "sim"; }
    std::unique_ptr<WebPage> createPage(const PageOptions& options,
                                        std::shared_ptr<PageSink> sink) override;
    void frameStep() override;

    const SiteMap& siteMap() const { return siteMap_; }
    // Live pages in creation order.
    const std::vector<SimPage*>& pages() const { return pages_; }

private:
    friend class SimPage;
    SiteMap siteMap_;
    std::vector<SimPage*> pages_;
};

}  // namespace hw::web::sim
